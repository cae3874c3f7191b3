#pragma once

#include <string>

#include "engine/core/vector2.h"
#include "engine/input/signal.h"

namespace engine {

// Where a stick accepts a new touch, in screen pixels (origin top left, y down): a rectangle
// or a circle.
struct JoystickZone {
  enum class Shape { Rect, Circle };
  Shape shape = Shape::Rect;
  Vector2 min;       // Rect: top-left corner
  Vector2 max;       // Rect: bottom-right corner (exclusive)
  Vector2 centre;    // Circle
  float radius = 0;  // Circle

  static JoystickZone Rect(Vector2 topLeft, Vector2 bottomRight) {
    JoystickZone z;
    z.min = topLeft;
    z.max = bottomRight;
    return z;
  }
  static JoystickZone Circle(Vector2 centre, float radius) {
    JoystickZone z;
    z.shape = Shape::Circle;
    z.centre = centre;
    z.radius = radius;
    return z;
  }
  bool Contains(Vector2 p) const {
    if (shape == Shape::Circle) return (p - centre).SqrLength() <= radius * radius;
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
};

// What the render layer draws for a stick, in screen pixels.
struct JoystickView {
  Vector2 baseCentre;  // centre of the base ring
  float radius = 0;    // the base ring's radius: the knob's full travel
  Vector2 knob;        // centre of the knob
  bool active = true;  // inactive sticks are drawn dimmed (or not at all)
  bool visible = true;
  bool pressed = false;
};

// One on-screen stick. A touch (or a mouse press, a key, a script step) presses it, drags its
// knob and releases it; the stick turns that into five events:
//   touchStart  the stick was pressed;
//   moveStart   the knob first left the dead zone during this touch (at most once per touch);
//   moveSpeed   every frame (Tick) while the knob is outside the dead zone, with the stick's
//               vector: y up, length up to 1 (1 = the knob at the rim), disabled axes zeroed;
//   moveEnd     the stick was released, whether or not it moved, always before touchUp;
//   touchUp     the stick was released.
// So a tap gives touchStart, moveEnd, touchUp, and a drag gives touchStart, moveStart,
// moveSpeed each frame, moveEnd, touchUp. A knob brought back into the dead zone stops the
// moveSpeed events but not the move: the move ends with the release.
//
// A deactivated stick ignores input; deactivating a pressed stick drops its touch without
// events.
class VirtualJoystick {
 public:
  VirtualJoystick() = default;
  explicit VirtualJoystick(std::string name) : name_(std::move(name)) {}

  Signal<> touchStart;
  Signal<> moveStart;
  Signal<Vector2> moveSpeed;
  Signal<> moveEnd;
  Signal<> touchUp;

  const std::string& name() const { return name_; }

  // Layout, in screen pixels. The base rests at `restCentre`; a floating stick's base jumps to
  // where the touch begins, so any press starts with the knob centred.
  void SetRestCentre(Vector2 centre);
  Vector2 restCentre() const { return restCentre_; }
  void SetRadius(float pixels) { radius_ = pixels > 0.0f ? pixels : 1.0f; }
  float radius() const { return radius_; }
  void SetZone(const JoystickZone& zone) { zone_ = zone; }
  const JoystickZone& zone() const { return zone_; }
  void SetFloating(bool floating) { floating_ = floating; }
  bool floating() const { return floating_; }

  // Dead zone as a fraction of the radius (0..1): a shorter vector counts as no displacement.
  void SetDeadZone(float fraction);
  float deadZone() const { return deadZone_; }
  void SetAxisX(bool enabled) { axisX_ = enabled; }
  void SetAxisY(bool enabled) { axisY_ = enabled; }
  bool axisX() const { return axisX_; }
  bool axisY() const { return axisY_; }
  // Whether the keyboard's direction keys (WASD, arrows) may drive this stick.
  void SetKeySimulation(bool enabled) { keySimulation_ = enabled; }
  bool keySimulation() const { return keySimulation_; }

  void Activate() { active_ = true; }
  void Deactivate();
  bool active() const { return active_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }

  // True when the point lies in the stick's zone.
  bool Contains(Vector2 screenPos) const { return zone_.Contains(screenPos); }

  // Touch input, screen pixels. Press returns false (and does nothing) when the stick is
  // inactive or already pressed.
  bool Press(Vector2 screenPos);
  void Drag(Vector2 screenPos);
  void Release();
  // Drops the touch without events.
  void Cancel();

  // Input by stick vector (keys, scripts): the knob is placed at base + offset * radius, offset
  // y up. PressAt starts at the base centre, then moves to the offset.
  bool PressAt(Vector2 offset);
  void MoveTo(Vector2 offset);

  // Once per frame: raises moveSpeed while the knob is outside the dead zone.
  void Tick();

  bool pressed() const { return pressed_; }
  bool moving() const { return moving_; }
  // The stick's vector now (zero in the dead zone or when released).
  Vector2 value() const;

  JoystickView view() const;

 private:
  Vector2 RawVector() const;
  void AfterKnobMoved();

  std::string name_;
  Vector2 restCentre_;
  Vector2 base_;
  Vector2 knob_;
  float radius_ = 80.0f;
  JoystickZone zone_;
  bool floating_ = true;
  float deadZone_ = 0.1f;
  bool axisX_ = true;
  bool axisY_ = true;
  bool keySimulation_ = true;
  bool active_ = true;
  bool visible_ = true;
  bool pressed_ = false;
  bool moving_ = false;
};

}  // namespace engine
