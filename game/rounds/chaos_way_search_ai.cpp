/*
 * Chooses where a chaos opponent travels: to the player's current position for the opponent
 * recorded as playerNearestAI, otherwise to a point supplied by the camera service, or a default
 * vector without that service.
 */
#include "game/rounds/chaos_way_search_ai.h"

#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_entity.h"
#include "game/shell/services.h"

engine::Vector2 ChaosWaySearchAI::ChooseDestination(GameEntity* e) {
  EntityService& entities = *_service->entityService;
  GameEntity* player = entities.player;
  // Without a player that has a position, even the nearest opponent roams.
  if (player != nullptr && player->hasPosition() && e == entities.playerNearestAI) {
    return player->position()->value;
  }
  return _service->cameraService != nullptr ? _service->cameraService->Getposition()
                                            : engine::Vector2{};
}
