#pragma once

#include <vector>

#include "engine/ecs/reactive_system.h"
#include "game/entity/game_entity.h"

class Contexts;
class ViewService;

// Gives every entity that asks for an on-screen object (TempAsset added or replaced, no View
// yet) an object from the view pools, linked to it (ViewService::LoadView). A member of the
// machine group, after the level system (which gives tanks their TempAsset).
class AddViewSystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  // `viewService` null: the one published in the meta context's services at each run.
  explicit AddViewSystem(Contexts* contexts, ViewService* viewService = nullptr);

  // Entities that have a View.
  engine::ecs::Group& viewGroup() const { return *group_; }

 protected:
  bool Filter(GameEntity& entity) override;
  void ExecuteCollected(std::vector<GameEntity*>& entities) override;

 private:
  Contexts* _contexts;
  engine::ecs::Group* group_;  // entities with View (built, not read)
  ViewService* viewService_;
};
