#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/virtual_joystick.h"

namespace input_test {

// Writes a stick's events down as text, in the order they arrive: "start", "move", "speed x y"
// (rounded to two decimals), "end", "up". A prefix tells sticks apart in a shared log.
struct StickRecorder {
  std::vector<std::string>* log;
  std::string prefix;

  void Attach(engine::VirtualJoystick& stick) {
    stick.touchStart.Connect([this] { log->push_back(prefix + "start"); });
    stick.moveStart.Connect([this] { log->push_back(prefix + "move"); });
    stick.moveSpeed.Connect([this](engine::Vector2 v) {
      char text[64];
      std::snprintf(text, sizeof text, "speed %.2f %.2f", static_cast<double>(v.x),
                    static_cast<double>(v.y));
      log->push_back(prefix + text);
    });
    stick.moveEnd.Connect([this] { log->push_back(prefix + "end"); });
    stick.touchUp.Connect([this] { log->push_back(prefix + "up"); });
  }
};

}  // namespace input_test
