#pragma once

#include <vector>

#include "engine/ecs/system.h"

class Contexts;
class GameEntity;
namespace engine::ecs {
class Group;
}

// Runs the opponents' nodes and every tank's track marks, each frame while the round is being
// played, in three passes: brains (AIBrainLogic), attack nodes (AIAttackLogic), track marks
// (Trail, on tanks with a view, the player's included). By the holder's state:
//   nodes        INIT -> Init, EXECUTE -> Execute(frame time), BRAKE -> Break, OVER -> Over
//   track marks  INIT -> start, EXECUTE -> update(frame time), OVER -> over, BRAKE -> nothing
// A pass stops at the first Destroyed entity it meets; the entities behind it wait for the next
// frame (the destruction system releases the dying tank's nodes meanwhile).
class AIRuntimeSystem : public engine::ecs::IExecuteSystem {
 public:
  explicit AIRuntimeSystem(Contexts* contexts);
  void Execute() override;

  Contexts* _contexts = nullptr;
  engine::ecs::Group* _aiGroup = nullptr;  // not built
  engine::ecs::Group* _brainGroup = nullptr;
  engine::ecs::Group* _vehicleGroup = nullptr;
  engine::ecs::Group* _aiAttackGroup = nullptr;

 private:
  void RunBrains(float d);
  void RunAttackNodes(float d);
  void RunTrails(float d);

  std::vector<GameEntity*> buffer_;
};
