#include "game/presentation/particle_views.h"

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

}  // namespace

void ParticleBoomView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  PlaceEffect(*sceneObject(), *entity);
  StartRoutine(EndAfter(kLifetime));
}

void ParticleBoomView::UnLink() {
  StopAllRoutines();
  ViewControler::UnLink();
}

engine::Routine ParticleBoomView::EndAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (LinkedAlive() && _gameEntity->hasBoom()) _gameEntity->boom()->state = AttackState::OVER;
}

void ParticleBoomView::OnTriggerEnter2D(const engine::TriggerContact& contact) {
  OnWeaponCollisionCheck(contact);
}

void ParticlePotView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  PlaceEffect(*sceneObject(), *entity);
  StartRoutine(EndAfter(kLifetime));
}

void ParticlePotView::UnLink() {
  StopAllRoutines();
  ViewControler::UnLink();
}

engine::Routine ParticlePotView::EndAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (LinkedAlive() && _gameEntity->hasPot()) _gameEntity->pot()->state = AttackState::OVER;
}

void BufferView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  sceneObject()->SetLocalPosition({0.0f, 0.0f});
}
