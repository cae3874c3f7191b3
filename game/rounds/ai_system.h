#pragma once

#include <vector>

#include "engine/ecs/reactive_system.h"
#include "game/entity/game_entity.h"

class Contexts;
class Services;

// Gives an opponent its nodes when it becomes active and takes them away when it goes inactive
// (trigger: Active added or replaced on an opponent).
//   active    classic: ClassicAttackAI + ClassicWaySearchAI; chaos: ClassicAttackAI +
//             ChaosWaySearchAI; team: none. Nodes come from the object pool in state INIT. Then
//             track marks (a pooled TrailLogic1) unless the tank lays them already.
//   inactive  the attack node goes back to the pool, the brain ends itself (Over: its path
//             request is cancelled and it returns to the pool), the track marks stop.
class AISystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  explicit AISystem(Contexts* contexts, Services* services = nullptr);

  Contexts* _contexts = nullptr;
  Services* _service = nullptr;

 protected:
  bool Filter(GameEntity& entity) override;
  void ExecuteCollected(std::vector<GameEntity*>& entities) override;

 private:
  Services* services();
  void Wake(GameEntity& e);
  void Sleep(GameEntity& e);
};
