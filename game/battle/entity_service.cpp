/*
 * Hands out stripped entities, dresses them as tanks, boxes, planes and shot effects, and takes
 * them back when they are spent. Creation draws from SpawnEntity, which empties the free list
 * before asking the game context for a new entity; DestroyEntity closes the loop by unloading the
 * view and queueing the entity again. The player pointer and playerNearestAI are shared state:
 * creating the player sets the first, removing the player clears both, and UpdatePlayerNearestAI
 * refreshes the second. The searches walk a group in its own order, so that order settles ties and
 * first or last matches.
 */
#include "game/battle/entity_service.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/ecs/group.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"
#include "game/battle/view_access.h"
#include "engine/scene/scene_object.h"

namespace {

// Doubles as the starting best distance in SearchEntityNearest, which is what makes it a search
// limit.
constexpr float kNearestCutOff = 3000.0f;
constexpr float kBufferBoxRadius = 100.0f;

}  // namespace

EntityService::EntityService(Contexts* contexts_, GameConfig* config_, Services* services)
    : contexts(contexts_), config(config_), _services(services) {
  // Without contexts the group stays null, and FindTankByHashCode then finds nothing.
  if (contexts != nullptr) {
    _activeVehicleGroup =
        contexts->game.GetGroup(GameMatcher::AllOf({GameMatcher::Active(), GameMatcher::Vehicle()}));
  }
}

engine::SceneObject* EntityService::ObjLayer() const {
  if (_services == nullptr || _services->uiManager == nullptr) return nullptr;
  return _services->uiManager->objLayer;
}

int EntityService::RandomHeading() const {
  return engine::Random::Shared().Range(0, 360);
}

// ---- creation ----

GameEntity* EntityService::CreatePlayerEntity(engine::Vector2 pos) {
  // A repeated call ignores pos. A new tank is built only after RemoveEntity has cleared the
  // pointer.
  if (player != nullptr) return player;
  GameEntity* e = SpawnEntity();
  e->setIsVehicle(true);
  e->setIsPlayerVehicle(true);
  // This must stay a reference: the component keeps the address taken below, and the address of a
  // local copy would dangle once this method returns.
  TempTankData& record = UserData::GetInstance().playerData;
  record.MoveSpeed = 0.0f;
  e->AddVehiclePlayingData(&record);
  e->AddViewParent(ObjLayer());
  e->AddPosition(pos);
  // One draw serves both angles, so the turret starts in line with the hull.
  float heading = static_cast<float>(RandomHeading());
  e->AddAngle(heading);
  e->AddBoneAngle(heading);
  e->AddLevelUp(record.Level);
  player = e;
  return e;
}

GameEntity* EntityService::CreateAIEntity(engine::Vector2 pos, int displayLv, int tankLevel,
                                          int HpLv, int SpeedLv, int AtkSpdLv, int AtkRangeLv,
                                          int AtkLv, int AtkCritLv) {
  GameEntity* e = SpawnEntity();
  e->setIsVehicle(true);
  UserData& profile = UserData::GetInstance();
  TempTankData* record = profile.SpawnAIData();
  record->Level = displayLv;
  record->MoveSpeed = 0.0f;
  record->TankLevel = tankLevel;
  record->Hp = 0;
  record->MaxHp = 0;
  // The bounds are read at spawn time. AddExpAndScore can raise roundMaxScore during play, so an
  // opponent that arrives later may start with a higher score.
  record->Score = engine::Random::Shared().Range(profile.roundMinScore, profile.roundMaxScore);
  record->HpLv = HpLv;
  record->SpeedLv = SpeedLv;
  record->AtkSpdLv = AtkSpdLv;
  record->AtkRangeLv = AtkRangeLv;
  record->AtkLv = AtkLv;
  record->AtkCritLv = AtkCritLv;
  e->AddVehiclePlayingData(record);
  return FinishAIEntity(e, pos);
}

// With displayLv 7 and tankLevel 3, the record gets Level 7, TankLevel 3 and 3 for each of the six
// upgrades.
GameEntity* EntityService::CreateAIEntity(engine::Vector2 pos, int displayLv, int tankLevel) {
  return CreateAIEntity(pos, displayLv, tankLevel, tankLevel, tankLevel, tankLevel, tankLevel,
                        tankLevel, tankLevel);
}

// The playing data must already be attached and its Level filled in, because LevelUp is read back
// from that record without a null check.
GameEntity* EntityService::FinishAIEntity(GameEntity* e, engine::Vector2 pos) {
  e->AddViewParent(ObjLayer());
  e->AddPosition(pos);
  float heading = static_cast<float>(RandomHeading());
  e->AddAngle(heading);
  e->AddBoneAngle(heading);
  e->AddAI(false);
  e->AddLevelUp(e->vehiclePlayingData()->value->Level);
  // The component is present with the value false, so hasActive() alone does not tell a waiting
  // opponent from a playing one; the value must be read too, as UpdatePlayerNearestAI does for the
  // player.
  e->AddActive(false);
  return e;
}

GameEntity* EntityService::CreateBoxEntiy(engine::Vector2 pos) {
  GameEntity* e = SpawnEntity();
  e->AddBox(10, 2);
  e->AddPosition(pos);
  e->AddViewParent(ObjLayer());
  e->AddTempAsset("box_2");
  e->AddActive(true);
  GameTrace::Spawn(e);
  return e;
}

GameEntity* EntityService::CreateBeeBoxEntiy(engine::Vector2 pos) {
  GameEntity* e = SpawnEntity();
  e->AddBeeBox(10);
  e->AddPosition(pos);
  e->AddViewParent(ObjLayer());
  e->AddTempAsset("box_4");
  e->AddActive(true);
  GameTrace::Spawn(e);
  return e;
}

// Both ends of a band count: 20 gives the speed box and 21 the shell speed box, while 0, 41 and
// negative values fall through to the last line.
EntityService::BufferKind EntityService::BufferKindForPer(int per) {
  if (per >= 1 && per <= 10) return {BufferType::MEDICAL, "medbox_1"};
  if (per >= 11 && per <= 20) return {BufferType::SPEED, "speed_box"};
  if (per >= 21 && per <= 30) return {BufferType::ATKSPD, "atkspd_box"};
  if (per >= 31 && per <= 40) return {BufferType::ATKRANGE, "atkrange_box"};
  return {BufferType::MUTIWEAPON, "dubble_box"};
}

GameEntity* EntityService::CreateBufferBoxEntiy(engine::Vector2 pos, int per) {
  BufferKind kind = BufferKindForPer(per);
  GameEntity* e = SpawnEntity();
  e->AddBufferBox(kind.type);
  e->AddPosition(pos);
  e->AddViewParent(ObjLayer());
  // The template name points to a string literal, so it stays valid after the local kind is gone.
  e->AddTempAsset(kind.asset);
  e->AddActive(true);
  GameTrace::Spawn(e);
  return e;
}

GameEntity* EntityService::CreateAirEntity(engine::Vector2 pos, float angle) {
  GameEntity* e = SpawnEntity();
  e->AddPosition(pos);
  e->AddAngle(angle);
  e->AddSpeed(6.0f);
  e->AddViewParent(ObjLayer());
  e->AddTempAsset("plane_1");
  e->AddActive(true);
  return e;
}

GameEntity* EntityService::CreateSanEntity(engine::Vector2 pos) {
  GameEntity* e = SpawnEntity();
  e->AddPosition(pos);
  e->AddAngle(static_cast<float>(RandomHeading()));
  e->AddViewParent(ObjLayer());
  e->AddTempAsset("plane_3");
  e->AddActive(true);
  return e;
}

GameEntity* EntityService::CreatePotViewEntity(GameEntity* tank) {
  GameEntity* e = SpawnEntity();
  e->AddActive(true);
  e->AddPosition(engine::Vector2{0.0f, 0.0f});
  e->AddTempAsset("PotView");
  // The parent is looked up once, at this call, so the tank's view object should exist by then. A
  // null tank gives a null parent.
  e->AddViewParent(tank != nullptr ? ViewObjectOf(*tank) : nullptr);
  return e;
}

GameEntity* EntityService::CreateTrialEntity() {
  GameEntity* e = SpawnEntity();
  e->setIsTrailType(true);
  e->AddActive(true);
  return e;
}

GameEntity* EntityService::CreateBulletEntity() {
  return CreateEmptyEntity();
}

GameEntity* EntityService::CreatePotEntity() {
  return CreateEmptyEntity();
}

GameEntity* EntityService::CreateBoomEntity() {
  return CreateEmptyEntity();
}

GameEntity* EntityService::CreateEmptyEntity() {
  GameEntity* e = SpawnEntity();
  e->AddActive(true);
  return e;
}

// ---- recycling ----

GameEntity* EntityService::SpawnEntity() {
  GameEntity* e = nullptr;
  // Taking from the front and returning to the back leaves a spent entity unused for as long as
  // possible before it stands for something else.
  if (_entityList.empty()) {
    e = contexts->game.CreateEntity();
  } else {
    e = _entityList.front();
    _entityList.erase(_entityList.begin());
  }
  // Needed for reused entities too: RemoveEntity queues an entity without stripping it, and only
  // DestroyEntity removes the components itself.
  e->RemoveAllComponents();
  return e;
}

void EntityService::RemoveEntity(GameEntity* e) {
  if (e == nullptr) return;
  // The nearest opponent is measured from the player's tank, so it loses its meaning together with
  // the player.
  if (e == player) {
    player = nullptr;
    playerNearestAI = nullptr;
  }
  // An entity listed twice would be handed out twice, and two owners would then write their
  // components to the same object. The search makes a second removal harmless.
  if (std::find(_entityList.begin(), _entityList.end(), e) == _entityList.end()) {
    _entityList.push_back(e);
  }
}

void EntityService::DestroyEntity(GameEntity* e) {
  if (e == nullptr) return;
  // The view has to go first: once the components are removed, hasView() is false and nothing here
  // could find the view to unload it.
  if (e->hasView()) UnloadViewOf(_services, *e);
  RemoveEntity(e);
  e->RemoveAllComponents();
}

// ---- queries ----

GameEntity* EntityService::SearchEntityNearest(Contexts*, GameEntity* e, engine::ecs::Group& group,
                                               GameEntity* filterEntity) {
  // Without a position there is nothing to measure from, so the answer is the same as for an empty
  // group.
  if (e == nullptr || !e->hasPosition()) return nullptr;
  engine::Vector2 from = e->position()->value;
  GameEntity* best = nullptr;
  float bestDist = kNearestCutOff;
  for (engine::ecs::Entity* raw : group) {
    auto* other = static_cast<GameEntity*>(raw);
    if (other == e || other == filterEntity || !other->hasPosition()) continue;
    float d = engine::Vector2::Distance(from, other->position()->value);
    // Strictly below: the first met keeps a tie, and 3000 itself is out of reach.
    if (d < bestDist) {
      bestDist = d;
      best = other;
    }
  }
  return best;
}

GameEntity* EntityService::SearchEntityByDistance(Contexts*, GameEntity* e,
                                                  engine::ecs::Group& group, float radianDist,
                                                  GameEntity* filterEntity) {
  if (e == nullptr || !e->hasPosition()) return nullptr;
  // With no camera service the screen test is skipped and distance alone decides.
  CameraService* camera = _services != nullptr ? _services->cameraService : nullptr;
  engine::Vector2 from = e->position()->value;
  for (engine::ecs::Entity* raw : group) {
    auto* other = static_cast<GameEntity*>(raw);
    if (other == e || other == filterEntity || !other->hasPosition()) continue;
    engine::Vector2 p = other->position()->value;
    if (camera != nullptr && !camera->CheckInCamera(p)) continue;
    // The first match ends the walk, so a member at 90 units met early is returned even if one at
    // 20 units comes later in the group.
    if (engine::Vector2::Distance(from, p) <= radianDist) return other;
  }
  return nullptr;
}

void EntityService::UpdatePlayerNearestAI(engine::ecs::Group& group) {
  // A tank that is marked destroyed but not yet recycled is still in player, hence the separate
  // test for the mark.
  if (player != nullptr && !player->hasDestroyed() && player->hasPosition() &&
      player->hasActive() && player->active()->value) {
    GameEntity* nearest = SearchEntityNearest(contexts, player, group, nullptr);
    if (nearest != nullptr && nearest != playerNearestAI) playerNearestAI = nearest;
    return;
  }
  playerNearestAI = nullptr;
}

GameEntity* EntityService::FindTankByHashCode(int hashCode) {
  // The group is missing when the service was built without contexts.
  if (_activeVehicleGroup == nullptr) return nullptr;
  for (engine::ecs::Entity* raw : *_activeVehicleGroup) {
    auto* tank = static_cast<GameEntity*>(raw);
    // The identity number belongs to the view object, so a tank without a view cannot be matched.
    if (tank->hasDestroyed() || !tank->hasView()) continue;
    engine::SceneObject* object = ViewObjectOf(*tank);
    if (object != nullptr && object->instanceId() == hashCode) return tank;
  }
  return nullptr;
}

GameEntity* EntityService::GetNearestBufferBox(engine::ecs::Group& group, engine::Vector2 pos) {
  GameEntity* found = nullptr;
  for (engine::ecs::Entity* raw : group) {
    auto* box = static_cast<GameEntity*>(raw);
    if (!box->hasPosition()) continue;
    // There is no early exit and a later hit overwrites an earlier one: with boxes at 20 and then
    // 90 units, the one at 90 is returned.
    if (engine::Vector2::Distance(box->position()->value, pos) <= kBufferBoxRadius) found = box;
  }
  return found;
}
