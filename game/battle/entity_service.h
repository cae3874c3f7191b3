#pragma once

#include <vector>

#include "engine/core/vector2.h"
#include "game/entity/entity_enums.h"

class Contexts;
class GameConfig;
class GameEntity;
class Services;
namespace engine {
class SceneObject;
namespace ecs {
class Group;
}  // namespace ecs
}  // namespace engine

// The single place where battle entities are made and recycled.
//
// Entities are never freed during a run: a spent entity goes on the free list (oldest first) and
// the next creation takes it back with all components removed, so a GameEntity* stays a valid
// handle for the whole run (it may then stand for a different thing).
//
// Every creation operation starts from SpawnEntity() and adds its components in a fixed order
// (listeners of group events see them in that order). World views are placed under the screen
// manager's world layer (UIManager::objLayer), or at the scene root when there is none.
class EntityService {
 public:
  // Any of the three may be null in tests that use only the free list and the queries; the
  // creation of tanks and boxes needs `contexts`.
  EntityService(Contexts* contexts, GameConfig* config, Services* services);
  EntityService(const EntityService&) = delete;
  EntityService& operator=(const EntityService&) = delete;

  // ---- creation ----

  // The player's tank. Returns the existing one unchanged when there is one. The tank shares the
  // profile's round record (UserData::playerData, MoveSpeed reset to 0), gets a random heading in
  // [0, 360) and LevelUp(record Level); it has no Active until play starts.
  GameEntity* CreatePlayerEntity(engine::Vector2 pos);
  // An opponent tank from the profile's opponent pool (UserData::SpawnAIData, which throws when
  // the pool is empty). Level = displayLv; the six upgrade levels as given. Created inactive.
  GameEntity* CreateAIEntity(engine::Vector2 pos, int displayLv, int tankLevel, int HpLv,
                             int SpeedLv, int AtkSpdLv, int AtkRangeLv, int AtkLv, int AtkCritLv);
  // The same with every upgrade level = tankLevel.
  GameEntity* CreateAIEntity(engine::Vector2 pos, int displayLv, int tankLevel);
  // A crate: Box(exp 10, hp 2), template "box_2".
  GameEntity* CreateBoxEntiy(engine::Vector2 pos);
  // A bee box of the chaos arena: BeeBox(exp 10), template "box_4".
  GameEntity* CreateBeeBoxEntiy(engine::Vector2 pos);
  // A power-up box; its kind follows `per` (see BufferKindForPer).
  GameEntity* CreateBufferBoxEntiy(engine::Vector2 pos, int per);
  GameEntity* CreateAirEntity(engine::Vector2 pos, float angle);
  // A supply plane's body; the caller adds AirSanPlane.
  GameEntity* CreateSanEntity(engine::Vector2 pos);
  // The aiming line of `tank`, placed under the tank's view object so that it moves with it.
  GameEntity* CreatePotViewEntity(GameEntity* tank);
  GameEntity* CreateTrialEntity();
  // Active(true) only; the caller adds the rest.
  GameEntity* CreateBulletEntity();
  GameEntity* CreatePotEntity();
  GameEntity* CreateBoomEntity();
  GameEntity* CreateEmptyEntity();

  // The power-up box kind and template for a drawn `per`: 1..10 medical, 11..20 speed, 21..30
  // shell speed, 31..40 range, anything else the multi-weapon box.
  struct BufferKind {
    BufferType type;
    const char* asset;
  };
  static BufferKind BufferKindForPer(int per);

  // ---- recycling ----

  // The oldest spent entity (or a new one when none waits), with no components.
  GameEntity* SpawnEntity();
  // Puts `e` on the free list (once); forgets it as the player.
  void RemoveEntity(GameEntity* e);
  // Unloads `e`'s view (when it has one), puts it on the free list and removes its components.
  void DestroyEntity(GameEntity* e);
  void ResetAILevel() {}
  void DestroyPotView() {}

  // ---- queries (linear, allocation-free) ----

  // The member of `group` nearest to `e` (skipping `e`, `filterEntity` and entities without
  // Position) at a distance below 3000; ties keep the one enumerated first; null if none.
  // Destroyed and inactive members are not skipped.
  GameEntity* SearchEntityNearest(Contexts* contexts, GameEntity* e, engine::ecs::Group& group,
                                  GameEntity* filterEntity);
  // The first member (not `e` or `filterEntity`, with Position) that is on screen and within
  // `radianDist` (inclusive) of `e`; null if none.
  GameEntity* SearchEntityByDistance(Contexts* contexts, GameEntity* e, engine::ecs::Group& group,
                                     float radianDist, GameEntity* filterEntity);
  // Refreshes playerNearestAI from `group` while the player's tank is alive, placed and active;
  // clears it otherwise. An empty search keeps the previous value.
  void UpdatePlayerNearestAI(engine::ecs::Group& group);
  // The active, not destroyed tank whose view object has identity number `hashCode`, or null.
  GameEntity* FindTankByHashCode(int hashCode);
  // The LAST member of `group` within 100 units (inclusive) of `pos`: any box in that radius, not
  // the nearest. Null if none.
  GameEntity* GetNearestBufferBox(engine::ecs::Group& group, engine::Vector2 pos);

  // ---- fields ----
  Contexts* contexts = nullptr;
  GameConfig* config = nullptr;
  GameEntity* player = nullptr;
  std::vector<GameEntity*> _entityList;  // free list, oldest first
  GameEntity* playerNearestAI = nullptr;
  engine::ecs::Group* _activeVehicleGroup = nullptr;  // Active and Vehicle
  Services* _services = nullptr;

 private:
  engine::SceneObject* ObjLayer() const;
  int RandomHeading() const;
  // Shared tail of both opponent creations once the record is filled.
  GameEntity* FinishAIEntity(GameEntity* e, engine::Vector2 pos);
};
