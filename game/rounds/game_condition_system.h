#pragma once

#include <vector>

#include "engine/ecs/system.h"

class Contexts;
class GameEntity;
class Services;
namespace engine::ecs {
class Group;
}

// The opponents' perception, run every frame in every state but acting on two schedules:
//   every 2 s    the player's nearest opponent is refreshed (EntityService::UpdatePlayerNearestAI);
//   every 0.4 s  (at once on the first frame) opponents near the camera or nearest to the player
//                are switched active and the others inactive; every active tank records its
//                nearest other active tank (the player's nearest opponent always the player) and
//                its nearest crate.
class GameConditionSystem : public engine::ecs::IExecuteSystem {
 public:
  explicit GameConditionSystem(Contexts* contexts, Services* services = nullptr);
  void Execute() override;

  Contexts* _contexts = nullptr;
  engine::ecs::Group* _aiAndBoxGroup = nullptr;
  engine::ecs::Group* _aiVehicleGroup = nullptr;
  engine::ecs::Group* _activeVehicleGroup = nullptr;
  engine::ecs::Group* _activeAIVehicleGroup = nullptr;
  engine::ecs::Group* _activeBoxGroup = nullptr;
  float _playerTimeTemp = 0.0f;
  float _playerNearestAISearchInterval = 2.0f;
  float _conditionTimeTemp = 0.4f;
  float _conditionSearchInterval = 0.4f;

 private:
  Services* services();
  Services* services_;
  std::vector<GameEntity*> buffer_;
};
