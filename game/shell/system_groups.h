#pragma once

#include "engine/ecs/feature.h"

class Contexts;

// The input group: the stick-driven input system for touch devices (the only one installed,
// since GameConfig::IsMobile is forced on at start-up; PCInputSystem otherwise).
class InputSystems : public engine::ecs::Feature {
 public:
  explicit InputSystems(Contexts* contexts);
};

// The simulation, in this order: GameStateSystem, GameConditionSystem, LevelSystem,
// AddViewSystem, AISystem, AIRuntimeSystem, PotIndicatorSystem, MoveSystem, FireSystem,
// DestroySystem. Members take their slot in that order as the battle systems land.
class MachineSystems : public engine::ecs::Feature {
 public:
  explicit MachineSystems(Contexts* contexts);
};
