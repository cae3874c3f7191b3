/*
 * Ramps a linked missile's Speed from zero to top speed with a tween, or sets top speed at once
 * when there is no tween manager. The ramp is stopped before the base unlinks.
 */
#include "game/presentation/missile_bullet_view.h"

#include "engine/anim/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "game/entity/game_entity.h"

void MissileBulletView::Link(GameEntity* entity) {
  MovingView::Link(entity);
  entity->ReplaceSpeed(0.0f);
  sceneObject()->SetLocalScale({1.0f, 1.0f});
  engine::TweenManager* t = tweens();
  if (t == nullptr) {
    entity->ReplaceSpeed(kTopSpeed);
    return;
  }
  launch_ = t->Value(0.0f, kTopSpeed, kLaunchSeconds, [this](float v) {
    if (LinkedAlive()) _gameEntity->ReplaceSpeed(v);
  });
}

void MissileBulletView::UnLink() {
  launch_.Stop();
  MovingView::UnLink();
}
