#pragma once

#include "game/presentation/view_controler.h"

namespace engine {
class SpriteRenderer;
}

// A track mark: the picture "trail_" + the tank's table "ID" (from "Images/Ch/"), placed and
// turned once at link, fading from alpha 1 by 1/60 every physics step; at 0 it is Destroyed.
class Tail : public ViewControler {
 public:
  void Link(GameEntity* entity) override;

  float dealInterval = 1.0f / 60.0f;
  float _alpha = 1.0f;

 protected:
  void FixedUpdate() override;

 private:
  engine::SpriteRenderer* Sprite();

  engine::SpriteRenderer* sprite_ = nullptr;  // found once: marks are many and fade every step
};
