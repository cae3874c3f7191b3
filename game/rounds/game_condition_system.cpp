/*
 * Refreshes what each tank knows about its surroundings, using two timers fed by the frame time.
 * The slow timer picks the player's nearest opponent; the fast one updates activity around the
 * camera and then writes the nearest tank and crate onto every active tank. The fast pass reads
 * the opponent chosen by the slow one, so that choice can be up to one slow interval old.
 */
#include "game/rounds/game_condition_system.h"

#include "engine/core/time.h"
#include "engine/ecs/group.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/shell/services.h"

GameConditionSystem::GameConditionSystem(Contexts* contexts, Services* services)
    : _contexts(contexts), services_(services) {
  GameContext& game = contexts->game;
  _aiAndBoxGroup = game.GetGroup(GameMatcher::AnyOf({GameMatcher::AI(), GameMatcher::Box()}));
  _aiVehicleGroup = game.GetGroup(GameMatcher::AI());
  _activeVehicleGroup =
      game.GetGroup(GameMatcher::AllOf({GameMatcher::Active(), GameMatcher::Vehicle()}));
  _activeAIVehicleGroup = game.GetGroup(
      GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::Active(), GameMatcher::Vehicle()}));
  _activeBoxGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Active(), GameMatcher::Box()}));
}

// Services missing at construction are looked up in the meta context on each call until they
// appear, then kept. Until then Execute returns before advancing its timers.
Services* GameConditionSystem::services() {
  if (services_ == nullptr && _contexts->meta.hasServices()) {
    services_ = _contexts->meta.services()->instance;
  }
  return services_;
}

void GameConditionSystem::Execute() {
  Services* s = services();
  if (s == nullptr || s->entityService == nullptr) return;
  EntityService& entities = *s->entityService;
  float dt = engine::Time::Shared().deltaTime();

  _playerTimeTemp += dt;
  if (_playerTimeTemp >= _playerNearestAISearchInterval) {
    _playerTimeTemp = 0.0f;
    entities.UpdatePlayerNearestAI(*_aiVehicleGroup);
  }

  _conditionTimeTemp += dt;
  if (_conditionTimeTemp < _conditionSearchInterval) return;
  _conditionTimeTemp = 0.0f;

  // Runs before the groups are read, because it decides which opponents are active and so who is
  // in them.
  if (s->cameraService != nullptr) s->cameraService->UpdateCameraRoundEntities(*_aiVehicleGroup);

  // Replacing NearestVehicle and NearestBox changes no membership of the groups walked here.
  GameEntity* nearestAI = entities.playerNearestAI;
  _activeVehicleGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    // The hunter is tied to the player even when another tank is closer.
    if (e == nearestAI && entities.player != nullptr) {
      e->ReplaceNearestVehicle(entities.player);
      continue;
    }
    GameEntity* nearest = entities.SearchEntityNearest(_contexts, e, *_activeVehicleGroup, nullptr);
    if (nearest != nullptr) {
      e->ReplaceNearestVehicle(nearest);
    } else if (e->hasNearestVehicle()) {
      // Dropping the component when nothing is found keeps a tank from aiming at an earlier
      // target.
      e->RemoveNearestVehicle();
    }
  }
  for (GameEntity* e : buffer_) {
    GameEntity* box = entities.SearchEntityNearest(_contexts, e, *_activeBoxGroup, nullptr);
    if (box != nullptr) {
      e->ReplaceNearestBox(box);
    } else if (e->hasNearestBox()) {
      e->RemoveNearestBox();
    }
  }
}
