/*
 * Reacts to TempAsset on game entities and has the view service load the named view for those
 * without one. Filter chooses the candidates, and ExecuteCollected repeats its tests right before
 * each load.
 */
#include "game/presentation/add_view_system.h"

#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/presentation/view_service.h"
#include "game/shell/services.h"

AddViewSystem::AddViewSystem(Contexts* contexts, ViewService* viewService)
    : engine::ecs::ReactiveSystem<GameEntity>(contexts->game, GameMatcher::TempAsset()),
      _contexts(contexts),
      group_(contexts->game.GetGroup(GameMatcher::View())),
      viewService_(viewService) {}

bool AddViewSystem::Filter(GameEntity& entity) {
  return entity.hasTempAsset() && !entity.hasView();
}

void AddViewSystem::ExecuteCollected(std::vector<GameEntity*>& entities) {
  ViewService* views = viewService_;
  // The published service goes into the local variable and not into viewService_, so a container
  // replaced later is picked up at the next run.
  if (views == nullptr) {
    ServicesComponent* published = _contexts->meta.services();
    if (published != nullptr && published->instance != nullptr) {
      views = published->instance->viewService;
    }
  }
  if (views == nullptr) return;
  for (GameEntity* e : entities) {
    // An earlier load in this pass may have recycled it, or given it a view.
    if (!e->isEnabled() || !e->hasTempAsset() || e->hasView()) continue;
    views->LoadView(_contexts, e, e->tempAsset()->name);
  }
}
