#pragma once

#include <cstdint>

#include "engine/core/vector2.h"

namespace engine {

// The joystick kit's own input events. The window layer translates SDL events into these
// (TranslateSdlEvent); tests and bots build them directly.
enum class InputEventType {
  FingerDown,
  FingerMove,
  FingerUp,
  MouseDown,
  MouseMove,
  MouseUp,
  KeyDown,
  KeyUp,
  PadAxis,        // a gamepad axis moved: `axis`, `value`
  PadButtonDown,  // a gamepad button went down: `padButton`
  PadButtonUp,
  PadRemoved      // the gamepad was unplugged: sticks it held are released
};

enum class MouseButton { Left, Right, Middle, Other };

// The keys the kit reads, by position on the keyboard (WASD stays WASD on any layout).
enum class Key { Unknown, W, A, S, D, Up, Down, Left, Right, Space, LeftShift, Q, E };

// The gamepad controls the kit reads, by their place on a standard (Xbox-layout) pad.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class PadButton { LeftShoulder, RightShoulder, Other };

struct InputEvent {
  InputEventType type = InputEventType::MouseMove;
  std::int64_t finger = 0;  // finger events: the finger's id, stable while it touches
  Vector2 position;         // finger and mouse events: screen pixels, origin top left, y down
  MouseButton button = MouseButton::Left;
  Key key = Key::Unknown;
  bool repeat = false;  // key events: an auto-repeat of a held key
  // Gamepad events. Stick axes run from -1 to 1 with y DOWN, as pads report them (pushing a
  // stick forward gives a negative y); triggers from 0 (released) to 1 (fully pulled).
  PadAxis axis = PadAxis::LeftX;
  float value = 0.0f;
  PadButton padButton = PadButton::Other;

  static InputEvent Finger(InputEventType type, std::int64_t id, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.finger = id;
    e.position = position;
    return e;
  }
  static InputEvent Mouse(InputEventType type, Vector2 position,
                          MouseButton button = MouseButton::Left) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.button = button;
    return e;
  }
  static InputEvent PadAxisEvent(PadAxis axis, float value) {
    InputEvent e;
    e.type = InputEventType::PadAxis;
    e.axis = axis;
    e.value = value;
    return e;
  }
  static InputEvent PadButtonEvent(InputEventType type, PadButton button) {
    InputEvent e;
    e.type = type;
    e.padButton = button;
    return e;
  }
  static InputEvent KeyEvent(InputEventType type, Key key, bool repeat = false) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.repeat = repeat;
    return e;
  }
};

}  // namespace engine
