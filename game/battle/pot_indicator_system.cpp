/*
 * Passes each batch of collected entities to the entity service, which makes their views. The
 * service container is looked up when the first batch arrives and then kept, so the system can be
 * constructed before the container is published.
 */
#include "game/battle/pot_indicator_system.h"

#include "game/battle/entity_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/shell/services.h"

PotIndicatorSystem::PotIndicatorSystem(Contexts* contexts, Services* services)
    : ReactiveSystem(contexts->game, GameMatcher::PotIndicator(), engine::ecs::GroupEvent::Added),
      contexts_(contexts),
      services_(services) {}

bool PotIndicatorSystem::Filter(GameEntity&) {
  return true;
}

void PotIndicatorSystem::ExecuteCollected(std::vector<GameEntity*>& entities) {
  if (services_ == nullptr && contexts_->meta.hasServices())
    services_ = contexts_->meta.services()->instance;
  if (services_ == nullptr || services_->entityService == nullptr) return;
  for (GameEntity* e : entities) services_->entityService->CreatePotViewEntity(e);
}
