#pragma once

// The last event a stick delivered, as the input systems record it. TOUCH_SPEED is declared for
// completeness and never stored.
enum class JoySticControlState : int {
  NO_TOUCH = 0,
  TOUCH_DOWN = 1,
  TOUCH_START = 2,
  TOUCH_SPEED = 3,
  TOUCH_UP = 4,
  TOUCH_END = 5,
};
