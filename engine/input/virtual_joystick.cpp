/*
 * Keeps one stick's press state and its base and knob positions, and raises the events as they
 * change. Screen input (Press, Drag) and vector input (PressAt, MoveTo) both end in
 * AfterKnobMoved, which decides when a move begins, while Tick repeats the vector each frame. The
 * knob is stored unclamped; RawVector applies the axis switches and the rim limit on reading.
 */
#include "engine/input/virtual_joystick.h"

#include <algorithm>

namespace engine {

void VirtualJoystick::SetRestCentre(Vector2 centre) {
  restCentre_ = centre;
  if (!pressed_) base_ = knob_ = centre;
}

void VirtualJoystick::SetDeadZone(float fraction) {
  deadZone_ = std::clamp(fraction, 0.0f, 1.0f);
}

void VirtualJoystick::Deactivate() {
  active_ = false;
  Cancel();
}

bool VirtualJoystick::Press(Vector2 screenPos) {
  if (!active_ || pressed_) return false;
  pressed_ = true;
  moving_ = false;
  base_ = floating_ ? screenPos : restCentre_;
  knob_ = screenPos;
  touchStart.Emit();
  AfterKnobMoved();
  return true;
}

void VirtualJoystick::Drag(Vector2 screenPos) {
  if (!pressed_) return;
  knob_ = screenPos;
  AfterKnobMoved();
}

void VirtualJoystick::Release() {
  if (!pressed_) return;
  // State is cleared before the events, so handlers see a released stick whose value() is zero.
  pressed_ = false;
  moving_ = false;
  base_ = knob_ = restCentre_;
  moveEnd.Emit();
  touchUp.Emit();
}

void VirtualJoystick::Cancel() {
  pressed_ = false;
  moving_ = false;
  base_ = knob_ = restCentre_;
}

bool VirtualJoystick::PressAt(Vector2 offset) {
  if (!active_ || pressed_) return false;
  // Centred first, so even a fixed stick starts with touchStart alone, then the offset.
  pressed_ = true;
  moving_ = false;
  base_ = knob_ = restCentre_;
  touchStart.Emit();
  MoveTo(offset);
  return true;
}

void VirtualJoystick::MoveTo(Vector2 offset) {
  if (!pressed_) return;
  knob_ = base_ + Vector2{offset.x, -offset.y} * radius_;
  AfterKnobMoved();
}

void VirtualJoystick::AfterKnobMoved() {
  // The press is tested again because a touchStart handler may have released the stick.
  if (!pressed_ || moving_) return;
  if (value() != Vector2{}) {
    moving_ = true;
    moveStart.Emit();
  }
}

void VirtualJoystick::Tick() {
  if (!pressed_ || !moving_) return;
  const Vector2 v = value();
  if (v != Vector2{}) moveSpeed.Emit(v);
}

Vector2 VirtualJoystick::RawVector() const {
  // Screen y grows downwards; stick vectors point up.
  Vector2 v{(knob_.x - base_.x) / radius_, (base_.y - knob_.y) / radius_};
  if (!axisX_) v.x = 0.0f;
  if (!axisY_) v.y = 0.0f;
  // Disabled axes are cleared before this limit: with x off, (3, 0.5) gives (0, 0.5), not the
  // shorter y of about 0.16 that normalising first would leave.
  if (v.SqrLength() > 1.0f) v = v.Normalized();
  return v;
}

Vector2 VirtualJoystick::value() const {
  if (!pressed_) return {};
  const Vector2 v = RawVector();
  return v.Length() < deadZone_ || v.SqrLength() == 0.0f ? Vector2{} : v;
}

JoystickView VirtualJoystick::view() const {
  JoystickView view;
  view.baseCentre = pressed_ ? base_ : restCentre_;
  view.radius = radius_;
  // Uses RawVector rather than value(), so the drawn knob still follows the finger inside the dead
  // zone.
  const Vector2 v = pressed_ ? RawVector() : Vector2{};
  view.knob = view.baseCentre + Vector2{v.x, -v.y} * radius_;
  view.active = active_;
  view.visible = visible_;
  view.pressed = pressed_;
  return view;
}

}  // namespace engine
