/*
 * Drops marks on a timer: start resets the clock, update adds up frame time and, once an interval
 * has passed, creates an entity whose components describe the mark. Nothing refers back to the
 * mark afterwards, so over has nothing to undo.
 */
#include "game/battle/trail_logic1.h"

#include <map>

#include <nlohmann/json.hpp>

#include "game/battle/entity_service.h"
#include "game/battle/weapon_logic_util.h"
#include "game/config/table_row.h"
#include "game/entity/game_entity.h"
#include "game/profile/temp_tank_data.h"
#include "game/shell/services.h"

using namespace WeaponLogicUtil;

namespace {

// The mark's ConfigData, one fixed row per tank id for the whole run.
const TableRow& TrailRow(int tankId) {
  // ConfigData is given a row's address, so rows must not move; std::map keeps its elements in
  // place when others are inserted.
  static std::map<int, TableRow> rows;
  auto it = rows.find(tankId);
  if (it == rows.end())
    it = rows.emplace(tankId, TableRow{{"TrailAssetName", "trail"}, {"ID", tankId}}).first;
  return it->second;
}

}  // namespace

void TrailLogic1::start(Contexts*, GameEntity* e) {
  TempTime = 0.0f;
  Interval = 0.05f;
  if (e->hasTrail()) e->trail()->state = AILogicState::EXECUTE;
}

bool TrailLogic1::update(Contexts* contexts, GameEntity* e, float dealtaTime) {
  TempTime += dealtaTime;
  if (TempTime < Interval) return true;
  // Cleared before the checks below, so a skipped mark also waits a full interval. The excess is
  // dropped: a 0.12 s frame leaves one mark, not two.
  TempTime = 0.0f;
  Services* services = ServicesOf(contexts);
  if (services == nullptr || services->entityService == nullptr || !e->hasPosition()) return true;
  const engine::Vector2 pos = e->position()->value;
  if (!InView(services, pos) || !e->hasSpeed()) return true;
  const int tankId = e->hasVehiclePlayingData() && e->vehiclePlayingData()->value != nullptr
                         ? e->vehiclePlayingData()->value->ID
                         : 0;
  GameEntity* mark = services->entityService->CreateTrialEntity();
  mark->AddConfigData(&TrailRow(tankId));
  mark->AddPosition(pos);
  mark->AddAngle(e->hasAngle() ? e->angle()->value : 0.0f);
  mark->AddTempAsset("trail");
  mark->AddViewParent(ObjLayer(services));
  return true;
}

bool TrailLogic1::over(Contexts*, GameEntity*) {
  return true;
}
