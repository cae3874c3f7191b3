#pragma once

#include "game/input/stick_input_system.h"

// The desktop variant of the input system (installed when GameConfig::IsMobile is false). It
// subscribes to the sticks when it is built; the direction stick's move start comes from the
// kit's move-start event, and driving acts whenever the player's tank exists (also while it is
// Destroyed), steering with the normalised stick vector.
class PCInputSystem : public StickInputSystem {
 public:
  // `services` null: the container published in the meta context.
  explicit PCInputSystem(Contexts* contexts, Services* services = nullptr);

  void DirJoysticOnMoveSpeed(engine::Vector2 v) override;
  void DirJoysticOnMoveEnd() override;

  bool _isMouseDown = false;  // stored only
};
