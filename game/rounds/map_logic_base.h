#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ecs/group.h"
#include "engine/core/vector2.h"
#include "engine/physics/query_filter.h"
#include "engine/scene/behaviour.h"
#include "game/rounds/i_map_logic.h"

class GameEntity;
class GameConfig;
class TempTankData;
namespace engine {
class PhysicsWorld;
namespace ecs {
class Group;
}
}  // namespace engine

// What the classic and the chaos arena share: the player's placement, the free-place test, the
// end-of-loading check, the leaderboard, the clearing of the field and the view preloads.
//
// The placement routine runs its first step when InitObjects starts it, then a step every 0.1 s
// of game time; it ends when it finds the round state IDLE (after clearing the field) or when
// the arena object is destroyed. Every InitObjects (a new round or a revive) starts one more.
class MapLogicBase : public engine::Behaviour, public IMapLogic {
 public:
  static constexpr float kPlacementInterval = 0.1f;
  static constexpr float kPlayerClearance = 1.5f;
  static constexpr int kTotalTankCount = 10;
  static constexpr int kBufferTotalBoxCount = 5;

  MapLogicBase() = default;

  const std::vector<TempTankData*>& GetPlayersData() override;
  void Init(Contexts* contexts, Services* service) override;
  void Execute(float) override {}
  void RemoveObjects() override;
  void DestroyMap() override;

  // The view templates the round asks to preload, with counts (equal names added up), in the
  // order requested: effects and power-ups, then each waiting opponent's tank and shell views,
  // then the player's.
  std::vector<std::pair<std::string, int>> PreloadList() const;

  // Placement routines still running on this arena.
  int runningPlacementRoutines() const { return placementRoutines_; }

  // ---- fields ----
  Contexts* _contexts = nullptr;
  Services* _service = nullptr;
  int _BufferTotalBoxCount = 0;
  engine::ecs::Group* _BufferboxGroup = nullptr;
  int _TotalTankCount = 0;
  engine::ecs::Group* _AiTankGroup = nullptr;
  engine::ecs::Group* _GameGroup = nullptr;
  engine::OverlapBuffer _VehicleColliders{};
  engine::OverlapBuffer _BoxColliders{};
  engine::OverlapBuffer _BufferBoxColliders{};
  std::vector<TempTankData*> _list;
  int testAICount = 0;

 protected:
  // The arena's own caps and groups, built at the first Init.
  virtual void InitOnce() = 0;
  // One placement step while PLAYING, and the pickup part of a loading step.
  virtual void PlayingStep() = 0;
  virtual void BoxExecute() = 0;
  virtual void VehicleExecute() = 0;
  // Entities that stay on the field when a round ends (IsForce false).
  virtual bool SparedAtRoundEnd(const GameEntity& entity) const = 0;
  // View templates released when the arena is destroyed, besides the per-record ones.
  virtual std::vector<std::string> PoolNames() const;

  void InitObjectsCommon();
  engine::Routine PlacementRoutine();
  void PlayerExecute();
  void CheckBornSuccess();
  void ClearAIVehicle(bool IsForce);

  // Overlap count of a circle into `buffer` (walls, tanks, boxes and pickups all count). 0
  // when the arena has no physics world.
  int Overlap(engine::Vector2 p, float radius, engine::OverlapBuffer& buffer);
  bool IsFree(engine::Vector2 p, float radius, engine::OverlapBuffer& buffer) {
    return Overlap(p, radius, buffer) == 0;
  }
  engine::PhysicsWorld* Physics() const;

  GameEntity* Player() const;
  engine::Vector2 RandomArenaPoint() const;
  bool FarFromPlayer(engine::Vector2 p, engine::Vector2 player) const;
  const GameConfig* Config() const;

 private:
  void AddRecordAssets(std::vector<std::pair<std::string, int>>& list, int tankId,
                       int shellId) const;
  void RequestPreloads();

  bool initialised_ = false;
  int placementRoutines_ = 0;
  std::vector<GameEntity*> scratch_;
};
