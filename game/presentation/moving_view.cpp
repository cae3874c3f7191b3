/*
 * Keeps a scene object and its entity in step both ways. Link copies Position and Angle to the
 * object and subscribes to later changes, the listener callbacks apply those changes, and
 * WritePosition copies the object's position back to the entity.
 */
#include "game/presentation/moving_view.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"
#include "game/entity/game_entity.h"

void MovingView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  if (entity->hasPosition()) SetPosition(entity->position()->value);
  if (entity->hasAngle()) Turn(entity->angle()->value);
  entity->AddRotateToAngleListener(static_cast<IRotateToAngleListener*>(this));
  entity->AddMoveToPositionListener(static_cast<IMoveToPositionListener*>(this));
}

void MovingView::UnLink() {
  StopAllRoutines();
  // Listeners come off before the base UnLink, because _gameEntity is still needed here; a null or
  // disabled entity is skipped.
  if (_gameEntity != nullptr && _gameEntity->isEnabled()) {
    _gameEntity->RemoveRotateToAngleListener(static_cast<IRotateToAngleListener*>(this), true);
    _gameEntity->RemoveMoveToPositionListener(static_cast<IMoveToPositionListener*>(this), true);
  }
  ViewControler::UnLink();
}

void MovingView::OnMoveToPosition(GameEntity*, engine::Vector2 value, float) {
  SetPosition(value);
}

void MovingView::OnRotateToAngle(GameEntity*, float angle) {
  Turn(angle);
}

void MovingView::Turn(float angle) {
  if (localRotation_) {
    sceneObject()->SetLocalRotation(angle);
  } else {
    sceneObject()->SetRotation(angle);
  }
}

void MovingView::WritePosition() {
  // Without a live linked entity there is nothing to write to.
  if (!LinkedAlive()) return;
  _gameEntity->ReplacePosition(sceneObject()->position());
}

engine::TweenManager* MovingView::tweens() const {
  engine::World* w = world();
  return w == nullptr ? nullptr : &w->tweens();
}
