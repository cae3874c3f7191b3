#pragma once

#include <array>
#include <cstdint>

#include "engine/core/vector2.h"
#include "engine/input/input_event.h"
#include "engine/input/scripted_input.h"
#include "engine/input/stick_id.h"
#include "engine/input/virtual_joystick.h"

namespace engine {

// The three on-screen sticks and everything that drives them. Screen positions are pixels,
// origin top left, y down.
//
// Layout (SetScreenSize): the direction stick rests low on the left and takes every press on
// the left half of the screen; the fire stick rests low on the right and takes the right half;
// the missile stick is a small fixed button above the fire stick whose circle is cut out of the
// fire stick's half.
//
// Input:
//  - touch: a finger that lands in a stick's zone holds that stick until it lifts;
//  - mouse: the left button works as one finger;
//  - keyboard: WASD or the arrows drive every stick with key simulation on (the direction
//    stick; the fire and missile sticks start with it off), diagonals normalised; Space taps
//    the fire stick; Q or E tap the missile stick; holding the right mouse button or left Shift
//    aims the fire stick toward the mouse, taken from the screen centre (where the view keeps
//    the player), and letting go releases it (which fires);
//  - gamepad (PadAxis / PadButton events): the left stick drives the direction stick; the right
//    stick pushed past half way presses the fire stick and aims it, and letting it spring back
//    releases it (which fires), the aim staying where it was while the stick returns; the right
//    trigger taps the fire stick; either shoulder button taps the missile stick;
//  - a script (script()): timed presses, moves and releases.
// A stick held by one source ignores the others until it is released. Inactive sticks ignore
// everything.
class JoystickKit {
 public:
  explicit JoystickKit(Vector2 screenSize = {1280.0f, 720.0f});

  // Lays the sticks out for a screen of this size (pixels); sticks being held are dropped.
  void SetScreenSize(Vector2 size);
  Vector2 screenSize() const { return screen_; }

  VirtualJoystick& stick(StickId id) { return sticks_[static_cast<std::size_t>(id)]; }
  const VirtualJoystick& stick(StickId id) const { return sticks_[static_cast<std::size_t>(id)]; }
  VirtualJoystick& direction() { return stick(StickId::Direction); }
  VirtualJoystick& fire() { return stick(StickId::Fire); }
  VirtualJoystick& missile() { return stick(StickId::Missile); }

  // Delivers the stick events the input causes, at once.
  void HandleEvent(const InputEvent& event);

  // Once per frame, before the game reads its input: plays the script's due steps, then raises
  // the per-frame moveSpeed events (direction, fire, missile). `deltaTime` in seconds.
  void Update(float deltaTime);

  ScriptedInput& script() { return script_; }

  // Shows or hides all three sticks (drawing only; see VirtualJoystick::Deactivate for input).
  void SetVisible(bool visible);
  // What to draw, indexed by StickId.
  std::array<JoystickView, kStickCount> views() const;

 private:
  enum class Source { None, Touch, Mouse, Keys, Aim, Script, Pad };
  struct Hold {
    Source source = Source::None;
    std::int64_t finger = 0;
  };

  Source HolderOf(StickId id) const;
  void SetHolder(StickId id, Source source, std::int64_t finger = 0);
  bool Route(Vector2 position, Source source, std::int64_t finger);
  int FindHeld(Source source, std::int64_t finger) const;
  void Tap(StickId id);
  void ApplyDirectionKeys();
  void StartAim();
  void UpdateAim();
  void EndAim();
  Vector2 AimOffset() const;
  void ApplyScript(const ScriptStep& step);
  void HandlePad(const InputEvent& event);
  void ApplyPadDrive();
  void ApplyPadAim();
  void ReleasePad();

  Vector2 screen_;
  std::array<VirtualJoystick, kStickCount> sticks_;
  std::array<Hold, kStickCount> holds_;
  ScriptedInput script_;
  Vector2 mouse_;
  unsigned keys_ = 0;  // held direction keys, bit per Key value
  bool aimButton_ = false;
  bool aimKey_ = false;
  Vector2 padLeft_;   // y up
  Vector2 padRight_;  // y up
  bool padTriggerDown_ = false;
};

}  // namespace engine
