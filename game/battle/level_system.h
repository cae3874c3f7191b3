#pragma once

#include <vector>

#include "engine/ecs/reactive_system.h"
#include "game/entity/game_entity.h"

class Contexts;
class Services;
class TempTankData;

// Applies a tank's level whenever its LevelUp is added or replaced, by the mode's rules:
//   classic  every level refills health and moves all figures one upgrade step (TankLevel);
//   chaos    a new tank gets its figures from its six stat levels; a level gained in play grants
//            one skill (random for an opponent, offered three ways to the player);
//   team     the tank row's fixed figures (the mode cannot be started).
// Figures beyond the table's last tank level are extrapolated, never clamped.
class LevelSystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  explicit LevelSystem(Contexts* contexts, Services* services = nullptr);

 protected:
  bool Filter(GameEntity& entity) override;
  void ExecuteCollected(std::vector<GameEntity*>& entities) override;

 private:
  void ClassicRules(GameEntity& e, TempTankData& r);
  void ChaosRules(GameEntity& e, TempTankData& r);
  void TeamRules(GameEntity& e, TempTankData& r);
  Services* services();
  Contexts* contexts_;
  Services* services_;
};
