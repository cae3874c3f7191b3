/*
 * Turns SDL events into the engine's own input events, one at a time and with no state kept here
 * between calls. Each event takes two steps: HandleSdlGamepadDevice opens or closes controllers,
 * since SDL sends axis and button events just for open ones, and TranslateSdlEvent then picks the
 * fields to pass on, using the small mapping functions for keys, buttons and axes. InitSdlGamepads
 * has to succeed before controller events can arrive. An event with no counterpart ends as an
 * empty optional.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

namespace engine {

namespace {

// Matches scancodes, which name physical key positions, so the WASD block stays in the same place
// on keyboards with another letter layout. Unknown makes TranslateSdlEvent drop the event.
Key KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_Q:
      return Key::Q;
    case SDL_SCANCODE_E:
      return Key::E;
    default:
      return Key::Unknown;
  }
}

MouseButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return MouseButton::Other;
  }
}

// The raw range is lopsided, -32768 to 32767: the lowest value divides to about -1.00003 and is
// clamped to -1, while 32767 gives exactly 1. The sign stays as SDL reports it, so a stick pushed
// down gives a positive y.
float AxisValue(Sint16 raw) {
  const float v = static_cast<float>(raw) / 32767.0f;
  return v < -1.0f ? -1.0f : v;
}

std::optional<PadAxis> PadAxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return PadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

PadButton PadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    default:
      return PadButton::Other;
  }
}

}  // namespace

// Asking SDL_WasInit first keeps repeated calls from raising SDL's reference count for the
// subsystem. SDL_InitSubSystem returns 0 on success.
bool InitSdlGamepads() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool HandleSdlGamepadDevice(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is the device index here; the controller stays open until it is removed.
    if (SDL_IsGameController(event.cdevice.which)) SDL_GameControllerOpen(event.cdevice.which);
    // True also for a joystick SDL has no controller mapping for, which is left unopened.
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // `which` is the instance id here.
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which))
      SDL_GameControllerClose(pad);
    // The event still has to reach TranslateSdlEvent, which makes PadRemoved from the type alone
    // and so works after the controller is closed.
    return true;
  }
  return false;
}

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vector2 screenSize) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
      const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::FingerDown
                                  : event.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                               : InputEventType::FingerMove;
      // On a 1280 by 720 screen, a finger at (0.5, 0.25) lands at pixel (640, 180).
      return InputEvent::Finger(type, static_cast<std::int64_t>(event.tfinger.fingerId),
                                {event.tfinger.x * screenSize.x, event.tfinger.y * screenSize.y});
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::Mouse(
          event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp,
          {static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
          ButtonOf(event.button.button));
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::Mouse(InputEventType::MouseMove, {static_cast<float>(event.motion.x),
                                                           static_cast<float>(event.motion.y)});
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(event.key.keysym.scancode);
      if (key == Key::Unknown) return std::nullopt;
      // Auto-repeat is passed on as a flag, so a held key can yield further KeyDown events.
      return InputEvent::KeyEvent(
          event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key,
          event.key.repeat != 0);
    }
    case SDL_CONTROLLERAXISMOTION: {
      const std::optional<PadAxis> axis = PadAxisOf(event.caxis.axis);
      if (!axis) return std::nullopt;
      return InputEvent::PadAxisEvent(*axis, AxisValue(event.caxis.value));
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return InputEvent::PadButtonEvent(event.type == SDL_CONTROLLERBUTTONDOWN
                                            ? InputEventType::PadButtonDown
                                            : InputEventType::PadButtonUp,
                                        PadButtonOf(event.cbutton.button));
    // Carries no controller id, as with the axis and button events, so input from several
    // controllers looks like one.
    case SDL_CONTROLLERDEVICEREMOVED: {
      InputEvent e;
      e.type = InputEventType::PadRemoved;
      return e;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine
