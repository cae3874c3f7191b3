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
  KeyUp
};

enum class MouseButton { Left, Right, Middle, Other };

// The keys the kit reads, by position on the keyboard (WASD stays WASD on any layout).
enum class Key { Unknown, W, A, S, D, Up, Down, Left, Right, Space, LeftShift, Q, E };

struct InputEvent {
  InputEventType type = InputEventType::MouseMove;
  std::int64_t finger = 0;  // finger events: the finger's id, stable while it touches
  Vector2 position;         // finger and mouse events: screen pixels, origin top left, y down
  MouseButton button = MouseButton::Left;
  Key key = Key::Unknown;
  bool repeat = false;  // key events: an auto-repeat of a held key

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
  static InputEvent KeyEvent(InputEventType type, Key key, bool repeat = false) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.repeat = repeat;
    return e;
  }
};

}  // namespace engine
