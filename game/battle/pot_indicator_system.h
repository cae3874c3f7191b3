#pragma once

#include "engine/ecs/reactive_system.h"
#include "game/entity/game_entity.h"

class Contexts;
class Services;

// Makes the aiming line (EntityService::CreatePotViewEntity) for every entity that gained
// PotIndicator: the player's fire stick adds it when a drag starts. The line's view follows the
// turret and removes itself when PotIndicator goes or the tank is destroyed.
class PotIndicatorSystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  // `services` null: the container published in the meta context.
  explicit PotIndicatorSystem(Contexts* contexts, Services* services = nullptr);

 protected:
  bool Filter(GameEntity& entity) override;
  void ExecuteCollected(std::vector<GameEntity*>& entities) override;

 private:
  Contexts* contexts_;
  Services* services_;
};
