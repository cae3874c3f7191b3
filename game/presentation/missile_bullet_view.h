#pragma once

#include "engine/anim/tween.h"
#include "game/presentation/moving_view.h"

// A missile: moves and turns with its entity; its logic decides its hit, so contacts are not
// handled here. At link it starts from Speed 0 and accelerates to 20 over one second.
class MissileBulletView : public MovingView {
 public:
  static constexpr float kTopSpeed = 20.0f;
  static constexpr float kLaunchSeconds = 1.0f;

  void Link(GameEntity* entity) override;
  void UnLink() override;

 private:
  engine::Tween launch_;
};
