#pragma once

#include "game/entity/game_listeners.h"
#include "game/presentation/view_controler.h"

namespace engine {
class TweenManager;
}

// The shared pattern of the views that move: placed at the entity's Position and turned to its
// Angle at link, moved and turned by the entity's MoveToPosition and RotateToAngle changes, and
// writing the object's position back into Position every frame while linked.
class MovingView : public ViewControler,
                   public IRotateToAngleListener,
                   public IMoveToPositionListener {
 public:
  void Link(GameEntity* entity) override;
  void UnLink() override;

  void OnMoveToPosition(GameEntity* entity, engine::Vector2 value, float speed) override;
  void OnRotateToAngle(GameEntity* entity, float angle) override;

 protected:
  // Turns the object: world rotation, or local rotation with `localRotation_`.
  void Turn(float angle);
  // Writes Position from the object; call first in Update.
  void WritePosition();
  void Update() override { WritePosition(); }
  // The tweens of the object's world; null without one.
  engine::TweenManager* tweens() const;

  bool localRotation_ = false;
};
