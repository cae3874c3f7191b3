/*
 * Places effect objects at link and ends the timed ones through a countdown. Link starts the
 * timer, Update runs it down and marks the entity's Boom or Pot as OVER, and UnLink disarms it.
 * The aura view has no timer and only resets its local position.
 */
#include "game/presentation/particle_views.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "game/entity/game_entity.h"

namespace {

void PlaceEffect(engine::SceneObject& object, GameEntity& entity) {
  if (entity.hasPosition()) {
    object.SetPosition(entity.position()->value);
  } else {
    object.SetLocalPosition({0.0f, 0.0f});
  }
}

// Counts down seconds of game time; true once, when `left` runs out.
bool RunOut(float& left) {
  // A negative value means disarmed. From 1.0 with frames of 0.4 s, left goes 0.6, 0.2, -0.2: the
  // third call returns true and stores -1, so later calls return false.
  if (left < 0.0f) return false;
  left -= engine::Time::Shared().deltaTime();
  if (left > 0.0f) return false;
  left = -1.0f;
  return true;
}

}  // namespace

void ParticleBoomView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  PlaceEffect(*sceneObject(), *entity);
  left_ = kLifetime;
}

void ParticleBoomView::UnLink() {
  // Disarms the countdown, so an unlinked view cannot run out.
  left_ = -1.0f;
  ViewControler::UnLink();
}

void ParticleBoomView::Update() {
  if (RunOut(left_) && LinkedAlive() && _gameEntity->hasBoom()) {
    _gameEntity->boom()->state = AttackState::OVER;
  }
}

void ParticleBoomView::OnTriggerEnter2D(const engine::TriggerContact& contact) {
  OnWeaponCollisionCheck(contact);
}

void ParticlePotView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  PlaceEffect(*sceneObject(), *entity);
  left_ = kLifetime;
}

void ParticlePotView::UnLink() {
  left_ = -1.0f;
  ViewControler::UnLink();
}

void ParticlePotView::Update() {
  if (RunOut(left_) && LinkedAlive() && _gameEntity->hasPot()) {
    _gameEntity->pot()->state = AttackState::OVER;
  }
}

void BufferView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  sceneObject()->SetLocalPosition({0.0f, 0.0f});
}
