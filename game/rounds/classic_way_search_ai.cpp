/*
 * Picks where a travelling opponent goes, trying the targets in a fixed order: the player, a
 * power-up box, then a point from the camera service. A target that does not exist falls through
 * to the next one.
 */
#include "game/rounds/classic_way_search_ai.h"

#include "engine/ecs/group.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/shell/services.h"

engine::Vector2 ClassicWaySearchAI::ChooseDestination(GameEntity* e) {
  EntityService& entities = *_service->entityService;
  GameEntity* player = entities.player;
  if (player != nullptr && player->hasPosition() && e == entities.playerNearestAI) {
    return player->position()->value;
  }
  // Fetched on first use and kept for later calls. Without contexts the group stays null and the
  // power-up step is skipped.
  if (_bufferBoxGroup == nullptr && _service->contexts != nullptr) {
    _bufferBoxGroup = _service->contexts->game.GetGroup(
        GameMatcher::AllOf({GameMatcher::BufferBox(), GameMatcher::Position()}));
  }
  if (_bufferBoxGroup != nullptr) {
    GameEntity* box = entities.GetNearestBufferBox(*_bufferBoxGroup, e->position()->value);
    if (box != nullptr) return box->position()->value;
  }
  return _service->cameraService != nullptr ? _service->cameraService->Getposition()
                                            : engine::Vector2{};
}
