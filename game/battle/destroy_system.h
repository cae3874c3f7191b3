#pragma once

#include <vector>

#include "engine/ecs/reactive_system.h"
#include "game/entity/game_entity.h"

class Contexts;
class Services;

// Recycles every entity marked Destroyed: drops its view template name, returns the opponent's
// record to the profile's pool, returns shell data and the shell, explosion, muzzle-flash,
// attack and track-mark behaviours to the object pool, ends an opponent's brain, then hands the
// entity to EntityService::DestroyEntity (view unloaded, free list, components removed).
// Last member of the machine group, so entities marked there are recycled in the same frame.
class DestroySystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  explicit DestroySystem(Contexts* contexts, Services* services = nullptr);

 protected:
  bool Filter(GameEntity& entity) override;
  void ExecuteCollected(std::vector<GameEntity*>& entities) override;

 private:
  Services* services();
  Contexts* contexts_;
  Services* services_;
};
