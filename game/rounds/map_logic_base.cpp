/*
 * Runs the parts of an arena that do not depend on its mode: preloading views, placing entities,
 * clearing the field and ranking the participants. Init must come first; InitObjects in a derived
 * class then calls InitObjectsCommon, which queues the preloads and starts the placement routine.
 * That routine follows the profile's state and calls the derived class's box and vehicle steps.
 * Clearing and ranking share one scratch buffer, so neither may run inside the other's loop.
 */
#include "game/rounds/map_logic_base.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/config/game_config.h"
#include "game/config/table_row.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/presentation/view_service.h"
#include "game/profile/user_data.h"
#include "game/shell/services.h"

void MapLogicBase::Init(Contexts* contexts, Services* service) {
  _contexts = contexts;
  _service = service;
  // Contexts and services are refreshed on every call, but the caps and groups are set up once.
  if (initialised_) return;
  initialised_ = true;
  _BufferTotalBoxCount = kBufferTotalBoxCount;
  _TotalTankCount = kTotalTankCount;
  _BufferboxGroup = contexts->game.GetGroup(GameMatcher::BufferBox());
  _AiTankGroup = contexts->game.GetGroup(GameMatcher::AI());
  _GameGroup = contexts->game.GetGroup(GameMatcher::Position());
  _list.reserve(32);
  scratch_.reserve(256);
  // Comes last so that a derived class finds the contexts and the base groups ready.
  InitOnce();
}

const GameConfig* MapLogicBase::Config() const {
  return _service != nullptr ? _service->config : nullptr;
}

GameEntity* MapLogicBase::Player() const {
  if (_service == nullptr || _service->entityService == nullptr) return nullptr;
  return _service->entityService->player;
}

engine::Vector2 MapLogicBase::RandomArenaPoint() const {
  if (_service == nullptr || _service->cameraService == nullptr) return {};
  return _service->cameraService->Getposition();
}

bool MapLogicBase::FarFromPlayer(engine::Vector2 p, engine::Vector2 player) const {
  // Without a camera service every point counts as too close, so a caller that requires distance
  // places nothing.
  if (_service == nullptr || _service->cameraService == nullptr) return false;
  return _service->cameraService->IsSafeDistance(p, player);
}

engine::PhysicsWorld* MapLogicBase::Physics() const {
  engine::SceneObject* object = sceneObject();
  if (object == nullptr) return nullptr;
  engine::World* world = engine::World::Of(*object);
  return world != nullptr ? &world->physics() : nullptr;
}

int MapLogicBase::Overlap(engine::Vector2 p, float radius, engine::OverlapBuffer& buffer) {
  // Clears what an earlier query left, so entries beyond the new hits are empty and a missing
  // physics world leaves no old ones.
  buffer.fill({});
  engine::PhysicsWorld* physics = Physics();
  if (physics == nullptr) return 0;
  return physics->OverlapCircle(p, radius, buffer);
}

void MapLogicBase::AddRecordAssets(std::vector<std::pair<std::string, int>>& list, int tankId,
                                   int shellId) const {
  // Adds a name once and counts repeats, also across calls on the same list. Two records sharing a
  // shell give its asset one entry with count 2, so two views are requested.
  auto add = [&list](const std::string& name) {
    if (name.empty()) return;
    for (auto& [key, count] : list) {
      if (key == name) {
        ++count;
        return;
      }
    }
    list.emplace_back(name, 1);
  };
  const GameConfig* config = Config();
  if (config == nullptr) return;
  // An id without a table row contributes nothing; the tank and the shell are looked up
  // independently.
  if (const TableRow* tank = config->tankDataDict.TryGet(tankId)) {
    add(TableRead::Text(*tank, "AssetName"));
  }
  if (const TableRow* shell = config->bulletDataDict.TryGet(shellId)) {
    add(TableRead::Text(*shell, "AssetName"));
    add(TableRead::Text(*shell, "ExplodeAssetName"));
    add(TableRead::Text(*shell, "PotAssetName"));
  }
}

std::vector<std::pair<std::string, int>> MapLogicBase::PreloadList() const {
  // The fixed effects and pickups come first; the assets of the opponents' records and the
  // player's are counted on top.
  std::vector<std::pair<std::string, int>> list = {
      {"boom_30", 2}, {"boom_31", 2}, {"buffer_1", 2}, {"buffer_2", 2}};
  const UserData& profile = UserData::GetInstance();
  for (const TempTankData* record : profile.AIDataList()) {
    AddRecordAssets(list, record->ID, record->BulletID);
  }
  AddRecordAssets(list, profile.playerData.ID, profile.playerData.BulletID);
  return list;
}

std::vector<std::string> MapLogicBase::PoolNames() const {
  return {"boom_30", "boom_31", "buffer_1", "buffer_2", "box_2", "medbox_1"};
}

void MapLogicBase::RequestPreloads() {
  ViewService* views = _service != nullptr ? _service->viewService : nullptr;
  if (views == nullptr) return;
  for (const auto& [name, count] : PreloadList()) views->AddPreloadAsset(name, count);
  try {
    views->StartPreloadAssets();
  } catch (const engine::Error& e) {
    // A view that cannot be made now fails again, and is reported, when an entity needs it; the
    // round itself goes on.
    engine::Log::Warning(std::string("Arena preload incomplete: ") + e.what());
  }
}

void MapLogicBase::InitObjectsCommon() {
  // The opponent records must already be filled, as InitObjects does before calling this, because
  // the preload list is built from them.
  RequestPreloads();
  StartRoutine(PlacementRoutine());
}

engine::Routine MapLogicBase::PlacementRoutine() {
  // The counter goes up when the body starts running, and the local object below takes it down
  // again when the coroutine frame is destroyed.
  ++placementRoutines_;
  // Counted down however the routine ends (IDLE, stopped, or its arena destroyed).
  struct Count {
    int& n;
    ~Count() { --n; }
  } count{placementRoutines_};
  UserData& profile = UserData::GetInstance();
  while (true) {
    switch (profile.state) {
      case PlayerState::PLAYING:
        PlayingStep();
        break;
      case PlayerState::BORN_ING:
        // Advances by the nominal step rather than measured time. From 0, with a step of 0.1 s, a
        // loading time of 2 s takes about 20 steps.
        profile.bornTime += kPlacementInterval;
        testAICount = 2;
        // The player goes first because opponents are placed relative to the player's position.
        PlayerExecute();
        BoxExecute();
        VehicleExecute();
        CheckBornSuccess();
        break;
      case PlayerState::IDLE:
        // The only state that ends the routine: the field is cleared without force, and a later
        // InitObjects starts a new one. Other states without a case just wait for the next step.
        ClearAIVehicle(false);
        co_return;
      default:
        break;
    }
    co_await engine::WaitForSeconds{kPlacementInterval};
  }
}

void MapLogicBase::PlayerExecute() {
  // An existing player is kept, so this places one only while there is none. An occupied point
  // means another try in the next step.
  if (Player() != nullptr || _service == nullptr || _service->entityService == nullptr) return;
  engine::Vector2 p = RandomArenaPoint();
  if (IsFree(p, kPlayerClearance, _VehicleColliders)) {
    _service->entityService->CreatePlayerEntity(p);
  }
}

void MapLogicBase::CheckBornSuccess() {
  UserData& profile = UserData::GetInstance();
  // Both conditions must hold: a player placed early still waits for the loading time, and a late
  // one extends it.
  if (Player() == nullptr || profile.bornTime < profile.loadingShowTime) return;
  if (_service != nullptr && _service->viewService != nullptr) {
    _service->viewService->UnloadUnusedAssets();
  }
  profile.state = PlayerState::BORN_SUCCESS;
}

void MapLogicBase::ClearAIVehicle(bool IsForce) {
  if (_GameGroup == nullptr) return;
  // Works on a copy of the group, so that changing components cannot disturb the walk. The group
  // holds everything with a position, the player included.
  _GameGroup->GetEntities(scratch_);
  for (GameEntity* e : scratch_) {
    if (e->hasUnderAttack()) e->RemoveUnderAttack();
    // An entity already marked keeps its mark; adding the same component twice is avoided.
    if (e->hasDestroyed()) continue;
    if (IsForce || !SparedAtRoundEnd(*e)) e->AddDestroyed(true);
  }
}

void MapLogicBase::RemoveObjects() {
  ClearAIVehicle(true);
  _list.clear();
}

void MapLogicBase::DestroyMap() {
  // Stopped first, so that no placement step creates entities while the views and the arena are
  // being taken down.
  StopAllRoutines();
  if (ViewService* views = _service != nullptr ? _service->viewService : nullptr) {
    for (const std::string& name : PoolNames()) views->DestroyAndUnload(name);
    // Reuses the name merging of the preload list, so an asset shared by several records is
    // released once; the counts are ignored.
    std::vector<std::pair<std::string, int>> perRecord;
    for (const TempTankData* record : UserData::GetInstance().AIDataList()) {
      AddRecordAssets(perRecord, record->ID, record->BulletID);
    }
    for (const auto& entry : perRecord) views->DestroyAndUnload(entry.first);
  }
  _list.clear();
  // Destroying the arena object also ends this logic, so nothing may follow it.
  if (sceneObject() != nullptr) sceneObject()->Destroy();
}

const std::vector<TempTankData*>& MapLogicBase::GetPlayersData() {
  UserData& profile = UserData::GetInstance();
  _list.clear();
  GameEntity* player = Player();
  // The player's entity may carry its own record; the profile's is used while there is no player
  // or no playing data.
  TempTankData* own = player != nullptr && player->hasVehiclePlayingData()
                          ? player->vehiclePlayingData()->value
                          : &profile.playerData;
  if (own != nullptr) _list.push_back(own);
  auto listed = [this](const TempTankData* record) {
    return std::find(_list.begin(), _list.end(), record) != _list.end();
  };
  // Opponents on the field are listed before the rest, which protects their earned scores from the
  // random ones given below.
  if (_AiTankGroup != nullptr) {
    _AiTankGroup->GetEntities(scratch_);
    for (GameEntity* e : scratch_) {
      if (!e->hasVehiclePlayingData()) continue;
      TempTankData* record = e->vehiclePlayingData()->value;
      if (record != nullptr && !listed(record)) _list.push_back(record);
    }
  }
  for (TempTankData* record : profile.AIDataList()) {
    if (listed(record)) continue;
    // Opponents off the field show a fresh random score at every refresh.
    record->Score = engine::Random::Shared().Range(profile.roundMinScore, profile.roundMaxScore);
    _list.push_back(record);
  }
  // Highest score first, ties in the order listed. An insertion sort in place: the list is
  // short (the player and about ten records) and the HUD asks twice a second, so no buffer.
  for (std::size_t i = 1; i < _list.size(); ++i) {
    TempTankData* record = _list[i];
    std::size_t j = i;
    // The strict comparison keeps ties in order. Scores 30, 50a, 50b become 50a, 30, 50b after the
    // first pass; then 50b moves past 30 and stops behind 50a.
    for (; j > 0 && _list[j - 1]->Score < record->Score; --j) _list[j] = _list[j - 1];
    _list[j] = record;
  }
  // The leader's name is stored in the profile as a side effect, so it is only as fresh as the
  // last call.
  profile.hgName = _list.empty() ? std::string() : _list.front()->UserName;
  return _list;
}
