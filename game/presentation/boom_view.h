#pragma once

#include <string>

#include "engine/world/template_fields.h"
#include "game/entity/game_listeners.h"
#include "game/presentation/view_controler.h"

namespace engine {
class SkeletonAnimation;
}

// A skeletal explosion: plays the animation its entity names (AnimalName), strikes what its area
// touches by the weapon contact rule, and ends its part (Boom.state = OVER) when the animation
// completes. Effects without a Position (a power-up aura on a tank) rest at (0, 0) on their
// parent. Template fields: skeletonAni, trackIndex.
class BoomView : public ViewControler,
                 public engine::TemplateConfigurable,
                 public IAnimalNameListener {
 public:
  void Configure(const engine::TemplateFields& fields) override;
  void Link(GameEntity* entity) override;
  void UnLink() override;
  void OnAnimalName(GameEntity* entity, const std::string& value, bool isLoop) override;

  engine::SkeletonAnimation* skeletonAni = nullptr;
  int trackIndex = 1;

 protected:
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override;

 private:
  int completeListener_ = 0;
};
