/*
 * Keeps the chaos arena stocked with opponents, bee boxes and supply planes. Each PlayingStep
 * tries at most one opponent and one bee box, each at a random point; an unsuitable point is
 * dropped and a later step draws another. The limits are compared with entity group counts, so an
 * entity that leaves its group makes room for a new one. Planes follow their own timer in
 * CreatePlane, which InitObjects starts last.
 */
#include "game/rounds/chao_map_logic.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

void ChaoMapLogic::InitOnce() {
  _BeeTotalBoxCount = kBeeTotalBoxCount;
  _BeeboxGroup = _contexts->game.GetGroup(GameMatcher::BeeBox());
  _DropPlaneGroup = _contexts->game.GetGroup(GameMatcher::AirDropPlane());
  _MissilePlaneGroup = _contexts->game.GetGroup(GameMatcher::AirMissilePlane());
}

void ChaoMapLogic::InitObjects() {
  // Tank types 1 to 5.
  UserData::GetInstance().InitGameData(10, 1, 6);
  // The opponent pool is filled before this, since VehicleExecute places nothing while the pool is
  // empty.
  InitObjectsCommon();
  StartRoutine(CreatePlane());
}

void ChaoMapLogic::PlayingStep() {
  VehicleExecute();
  BeeExecute();
}

void ChaoMapLogic::BeeExecute() {
  if (_BeeboxGroup->count() >= _BeeTotalBoxCount) return;
  engine::Vector2 p = RandomArenaPoint();
  if (IsFree(p, kBeeClearance, _BoxColliders)) _service->entityService->CreateBeeBoxEntiy(p);
}

void ChaoMapLogic::VehicleExecute() {
  UserData& profile = UserData::GetInstance();
  GameEntity* player = Player();
  // SpawnAIData throws on an empty pool, so no opponent is placed until a record is waiting again.
  if (player == nullptr || !player->hasPosition() || profile.AIDataList().empty()) return;
  if (_AiTankGroup->count() >= _TotalTankCount) return;
  engine::Vector2 p = RandomArenaPoint();
  if (!FarFromPlayer(p, player->position()->value)) return;

  // Bee boxes never block an opponent: their slots are cleared from the count.
  int n = Overlap(p, kOpponentClearance, _VehicleColliders);
  engine::PhysicsWorld* physics = Physics();
  if (physics != nullptr) {
    for (engine::ColliderId& slot : _VehicleColliders) {
      if (physics->IsValid(slot) && physics->TagOf(slot) == "Bee") {
        slot = {};
        --n;
      }
    }
  }
  // Two hits of which one is a bee box leave n at 1 and the point is refused; two bee boxes leave
  // 0 and it is accepted.
  if (n > 0) return;

  const TempTankData& me = profile.playerData;
  // The order must match the arguments of CreateAIEntity below, which receives the elements by
  // position.
  int levels[8] = {me.Level, me.TankLevel, me.HpLv,  me.SpeedLv,
                   me.AtkSpdLv, me.AtkRangeLv, me.AtkLv, me.AtkCritLv};
  if (testAICount > 0) {
    --testAICount;
    // The counter has already dropped by one here: from 3, the next opponents are 2, 1 and 0
    // levels below the player in each stat, never under level 1.
    for (int& x : levels) x = std::max(1, x - testAICount);
  } else {
    // The upper bound is exclusive, so each stat is the player's level or one below: 5 gives 4 or
    // 5, and 1 stays 1.
    for (int& x : levels) x = profile.GetRandomLevel(x - 1, x + 1);
  }
  _service->entityService->CreateAIEntity(p, levels[0], levels[1], levels[2], levels[3],
                                          levels[4], levels[5], levels[6], levels[7]);
}

bool ChaoMapLogic::SparedAtRoundEnd(const GameEntity& entity) const {
  return entity.hasBufferBox() || entity.hasBeeBox();
}

engine::Routine ChaoMapLogic::CreatePlane() {
  ++planeRoutines_;
  // The loop below has no exit, so the count is lowered by a destructor, which runs when the
  // routine itself is destroyed.
  struct Count {
    int& n;
    ~Count() { --n; }
  } count{planeRoutines_};
  while (true) {
    // Runs before the wait, so the first attempt comes at once; an attempt that launches nothing
    // is not repeated until the next interval.
    PlaneStep();
    co_await engine::WaitForSeconds{kPlaneInterval};
  }
}

void ChaoMapLogic::PlaneStep() {
  UserData& profile = UserData::GetInstance();
  if (profile.state != PlayerState::PLAYING || _DropPlaneGroup->count() > 1) return;
  GameEntity* player = Player();
  if (player == nullptr || !player->hasPosition() || _service->cameraService == nullptr) return;

  engine::Random& random = engine::Random::Shared();
  const float a = static_cast<float>(random.Range(0, 360));
  engine::Vector2 d = player->position()->value;
  d.x += random.Range(-kDropSpread, kDropSpread);
  d.y += random.Range(-kDropSpread, kDropSpread);
  // Start and end are requested in opposite directions from the drop point, so that the flight
  // passes over it. With a = 90 the plane starts on the 90 degree side and heads for 270, which is
  // also the angle it is given.
  const engine::Vector2 s = _service->cameraService->GetOutMapPosition(d, a);
  const engine::Vector2 t = _service->cameraService->GetOutMapPosition(d, a + 180.0f);

  GameEntity* plane = _service->entityService->CreateEmptyEntity();
  plane->AddAngle(a + 180.0f);
  plane->AddSpeed(kPlaneSpeed);
  plane->AddTempAsset("plane_1");
  engine::SceneObject* layer = _service->uiManager != nullptr ? _service->uiManager->objLayer : nullptr;
  plane->AddViewParent(layer);
  plane->AddPosition(s);
  plane->AddAirDropPlane(s, t, d, 1);
}
