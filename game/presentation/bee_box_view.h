#pragma once

#include "engine/anim/tween.h"
#include "game/presentation/view_controler.h"

// A bee box of the chaos arena: the first tank that touches it gains its experience (no score);
// the box then shrinks away into the tank and is destroyed.
class BeeBoxView : public ViewControler {
 public:
  static constexpr float kShrinkSeconds = 0.4f;
  static constexpr float kFlySeconds = 0.5f;

  void Link(GameEntity* entity) override;
  void UnLink() override;

  bool _canCollision = false;

 protected:
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override;

 private:
  void Collected();

  engine::Tween shrink_;
  engine::Tween fly_;
};
