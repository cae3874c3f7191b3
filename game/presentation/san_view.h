#pragma once

#include "engine/anim/tween.h"
#include "game/presentation/moving_view.h"

namespace engine {
class SpriteRenderer;
}

// A parachute (entity with AirSanPlane): it shrinks to 0.4 over 3 s as it comes down, then
// leaves a power-up box of its roll (AirSanPlane.per) where it landed, fades out over 0.3 s and
// is Destroyed. Contacts are not handled.
class SanView : public MovingView {
 public:
  static constexpr float kDescentSeconds = 3.0f;
  static constexpr float kLandedScale = 0.4f;
  static constexpr float kFadeSeconds = 0.3f;

  void Link(GameEntity* entity) override;
  void UnLink() override;

 private:
  void Landed();
  void Faded();
  engine::SpriteRenderer* Sprite() const;

  engine::Tween descent_;
  engine::Tween fade_;
};
