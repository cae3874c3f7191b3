#pragma once

#include "game/rounds/way_search_ai.h"

namespace engine::ecs {
class Group;
}

// The classic arena's travelling brain: the player's nearest opponent hunts the player; any other
// opponent heads for a power-up box within 100 units, or else for a random point of the arena.
class ClassicWaySearchAI : public WaySearchAI {
 public:
  ClassicWaySearchAI() = default;

  engine::ecs::Group* _bufferBoxGroup =
      nullptr;  // power-up boxes on the field (BufferBox, Position)

 protected:
  engine::Vector2 ChooseDestination(GameEntity* e) override;
};
