/*
 * Keeps the classic arena stocked while a round is set up and played. The base class's placement
 * routine calls the overrides here step by step; each compares a group's current count with its
 * cap, tries one random point and creates at most one entity there.
 */
#include "game/rounds/classic_map_logic.h"

#include "game/battle/entity_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/shell/services.h"

void ClassicMapLogic::InitOnce() {
  _TotalBoxCount = kTotalBoxCount;
  _boxGroup = _contexts->game.GetGroup(GameMatcher::Box());
}

void ClassicMapLogic::InitObjects() {
  // Tank types 1 to 3.
  UserData::GetInstance().InitGameData(10, 1, 4);
  InitObjectsCommon();
}

void ClassicMapLogic::PlayingStep() {
  VehicleExecute();
  BoxExecute();
}

void ClassicMapLogic::VehicleExecute() {
  UserData& profile = UserData::GetInstance();
  GameEntity* player = Player();
  if (player == nullptr || !player->hasPosition() || profile.AIDataList().empty()) return;
  if (_AiTankGroup->count() >= _TotalTankCount) return;
  engine::Vector2 p = RandomArenaPoint();
  // A rejected point is not retried here; the slot stays open until a later step draws another
  // one.
  if (!FarFromPlayer(p, player->position()->value)) return;
  if (!IsFree(p, kOpponentClearance, _VehicleColliders)) return;

  const int L = profile.playerData.Level;
  const int T = profile.playerData.TankLevel;
  int level = 0;
  int tankLevel = 0;
  if (profile.localData.PlayerLevel < kEvenMatchPlayerLevel) {
    // With L = 3 the bounds passed are 2 and 4; the other branch would pass 3 and 4.
    level = profile.GetRandomLevel(L - 1, L + 1);
    tankLevel = profile.GetRandomLevel(T - 1, T + 1);
  } else {
    level = profile.GetRandomLevel(L, L + 1);
    tankLevel = profile.GetRandomLevel(T, T + 1);
  }
  _service->entityService->CreateAIEntity(p, level, tankLevel);
}

void ClassicMapLogic::BoxExecute() {
  if (_boxGroup->count() >= _TotalBoxCount) return;
  engine::Vector2 p = RandomArenaPoint();
  if (IsFree(p, kBoxClearance, _BoxColliders)) _service->entityService->CreateBoxEntiy(p);
}

// Entities named here survive an unforced ClearAIVehicle, so the next round in this arena starts
// with them.
bool ClassicMapLogic::SparedAtRoundEnd(const GameEntity& entity) const {
  return entity.hasBox() || entity.hasBufferBox();
}
