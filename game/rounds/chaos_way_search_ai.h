#pragma once

#include "game/rounds/way_search_ai.h"

namespace engine::ecs {
class Group;
}

// The chaos arena's travelling brain: the player's nearest opponent hunts the player; every other
// opponent roams between random points of the arena and never looks at power-up boxes.
class ChaosWaySearchAI : public WaySearchAI {
 public:
  ChaosWaySearchAI() = default;

  engine::ecs::Group* _medBoxGroup = nullptr;  // never built

 protected:
  engine::Vector2 ChooseDestination(GameEntity* e) override;
};
