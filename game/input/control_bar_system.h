#pragma once

#include "engine/ecs/system.h"
#include "game/input/stick_input_system.h"

// The input system of touch devices, and the one the game installs: it subscribes to the three
// sticks in its initialise step. On the direction stick, a touch start also counts as the start
// of a move, and the driving handlers act only while the player's tank is alive.
class ControlBarSystem : public StickInputSystem, public engine::ecs::IInitializeSystem {
 public:
  // `services` null: the container published in the meta context.
  explicit ControlBarSystem(Contexts* contexts, Services* services = nullptr);
  void Initialize() override;
};
