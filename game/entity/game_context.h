#pragma once

#include "engine/ecs/context.h"
#include "game/entity/game_entity.h"

// The "Game" context: tanks, shells, pickups, effects and the main entity. Its entities are
// GameEntity objects; the component table is GameComponentsLookup.
class GameContext : public engine::ecs::Context {
 public:
  GameContext();

  GameEntity* CreateEntity() { return static_cast<GameEntity*>(Context::CreateEntity()); }
};
