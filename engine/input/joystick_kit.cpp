/*
 * Turns touch, mouse, keyboard, gamepad and scripted input into presses, moves and releases of
 * three virtual sticks. A stick has one holder at a time, recorded in holds_ as a source and a
 * finger, and a source moves or releases only a stick it holds. HandleEvent sends pointer presses
 * through the zones, while keys, aim, pad and script press a stick directly with an offset. Those
 * offsets have y up, whereas screen positions and pad axes have y down, so the sign is flipped on
 * the way in.
 */
#include "engine/input/joystick_kit.h"

#include <algorithm>

namespace engine {

namespace {

// One bit per key lets W and Up be held together: letting go of one leaves the other still
// counted.
constexpr unsigned Bit(Key key) {
  return 1u << static_cast<unsigned>(key);
}

bool IsDirectionKey(Key key) {
  switch (key) {
    case Key::W:
    case Key::A:
    case Key::S:
    case Key::D:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
      return true;
    default:
      return false;
  }
}

// Gamepad thresholds, as fractions of a stick's full travel. The left stick drives beyond its
// dead zone. The right stick presses the fire stick past kAimPress and lets go below kAimRelease;
// in between the aim holds, so that a stick springing back does not swing the turret.
constexpr float kPadDeadZone = 0.25f;
constexpr float kAimPress = 0.5f;
constexpr float kAimRelease = 0.25f;
// The trigger taps when pulled past kTriggerPress and re-arms below kTriggerRelease.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.3f;

// Shortens only vectors longer than 1: a corner push of (1, 1) becomes about (0.71, 0.71), while a
// half push keeps its strength.
Vector2 ClampToUnit(Vector2 v) {
  const float len = v.Length();
  return len > 1.0f ? v / len : v;
}

// Press zones are tried in this order: the missile button sits inside the fire stick's half.
constexpr StickId kRouteOrder[] = {StickId::Missile, StickId::Fire, StickId::Direction};

}  // namespace

JoystickKit::JoystickKit(Vector2 screenSize)
    : sticks_{VirtualJoystick("direction"), VirtualJoystick("fire"), VirtualJoystick("missile")} {
  // ApplyDirectionKeys skips sticks whose key simulation is off, so the movement keys do not press
  // fire or missile.
  fire().SetKeySimulation(false);
  missile().SetKeySimulation(false);
  missile().SetFloating(false);
  SetScreenSize(screenSize);
}

void JoystickKit::SetScreenSize(Vector2 size) {
  screen_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
  // All sticks are dropped before the layout moves. A finger still down no longer holds anything,
  // so its later moves are ignored until it presses again.
  for (auto& s : sticks_) s.Cancel();
  holds_ = {};
  const float w = screen_.x;
  const float h = screen_.y;
  // A height of 1080 gives a radius of about 119 pixels; below a height of about 182 the minimum
  // of 20 applies.
  const float radius = std::max(20.0f, 0.11f * h);

  direction().SetRadius(radius);
  direction().SetRestCentre({0.16f * w, 0.74f * h});
  direction().SetZone(JoystickZone::Rect({0, 0}, {0.5f * w, h}));

  fire().SetRadius(radius);
  fire().SetRestCentre({0.84f * w, 0.74f * h});
  fire().SetZone(JoystickZone::Rect({0.5f * w, 0}, {w, h}));

  const float small = 0.6f * radius;
  // At 1920 by 1080 the fire stick rests at about (1613, 799) and the missile button at (1613,
  // 490), with a radius of 71 and a press zone of 107.
  const Vector2 missileCentre{0.84f * w, 0.74f * h - 2.6f * radius};
  missile().SetRadius(small);
  missile().SetRestCentre(missileCentre);
  missile().SetZone(JoystickZone::Circle(missileCentre, 1.5f * small));
}

// Releasing a stick does not clear its entry in holds_; the entry counts only while the stick is
// pressed. Ask here instead of reading the source from holds_ directly.
JoystickKit::Source JoystickKit::HolderOf(StickId id) const {
  // A stick dropped behind our back (deactivated) is held by nobody.
  return stick(id).pressed() ? holds_[static_cast<std::size_t>(id)].source : Source::None;
}

void JoystickKit::SetHolder(StickId id, Source source, std::int64_t finger) {
  holds_[static_cast<std::size_t>(id)] = {source, finger};
}

// The holder is recorded only after the press succeeds. A press refused by the missile button ends
// the search, so it does not fall through to the fire stick around it.
bool JoystickKit::Route(Vector2 position, Source source, std::int64_t finger) {
  for (StickId id : kRouteOrder) {
    VirtualJoystick& s = stick(id);
    if (!s.Contains(position)) continue;
    // The zone is this stick's even when it cannot take the press.
    if (!s.Press(position)) return false;
    SetHolder(id, source, finger);
    return true;
  }
  return false;
}

// The mouse is stored as finger 0, so the source must match too; otherwise a touch with id 0 could
// be taken for it.
int JoystickKit::FindHeld(Source source, std::int64_t finger) const {
  for (int i = 0; i < kStickCount; ++i) {
    const auto id = static_cast<StickId>(i);
    if (HolderOf(id) == source && holds_[static_cast<std::size_t>(i)].finger == finger) return i;
  }
  return -1;
}

// Presses with a zero offset and releases in the same call, so no holder needs recording. A held
// stick ignores the tap: Space during an aim does not end that aim.
void JoystickKit::Tap(StickId id) {
  VirtualJoystick& s = stick(id);
  if (HolderOf(id) != Source::None || !s.PressAt({})) return;
  s.Release();
}

void JoystickKit::HandleEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::FingerDown:
      Route(e.position, Source::Touch, e.finger);
      break;
    case InputEventType::FingerMove:
      if (int i = FindHeld(Source::Touch, e.finger); i >= 0)
        sticks_[static_cast<std::size_t>(i)].Drag(e.position);
      break;
    case InputEventType::FingerUp:
      if (int i = FindHeld(Source::Touch, e.finger); i >= 0)
        sticks_[static_cast<std::size_t>(i)].Release();
      break;
    case InputEventType::MouseDown:
      // Kept on every mouse event because Left Shift can start an aim later without bringing a
      // position of its own.
      mouse_ = e.position;
      if (e.button == MouseButton::Left) {
        Route(e.position, Source::Mouse, 0);
      } else if (e.button == MouseButton::Right) {
        aimButton_ = true;
        StartAim();
      }
      break;
    case InputEventType::MouseMove:
      mouse_ = e.position;
      if (int i = FindHeld(Source::Mouse, 0); i >= 0)
        sticks_[static_cast<std::size_t>(i)].Drag(e.position);
      UpdateAim();
      break;
    case InputEventType::MouseUp:
      mouse_ = e.position;
      if (e.button == MouseButton::Left) {
        if (int i = FindHeld(Source::Mouse, 0); i >= 0)
          sticks_[static_cast<std::size_t>(i)].Release();
      } else if (e.button == MouseButton::Right) {
        aimButton_ = false;
        // The right button and Left Shift share one aim, which ends only when both are up.
        if (!aimKey_) EndAim();
      }
      break;
    case InputEventType::KeyDown:
      if (IsDirectionKey(e.key)) {
        // Auto-repeats get here too. Setting the bit again is harmless, and reapplying lets held
        // keys take a stick that another source has since let go.
        keys_ |= Bit(e.key);
        ApplyDirectionKeys();
      } else if (e.repeat) {
        // Holding Space or Q does not keep tapping.
      } else if (e.key == Key::Space) {
        Tap(StickId::Fire);
      } else if (e.key == Key::Q || e.key == Key::E) {
        Tap(StickId::Missile);
      } else if (e.key == Key::LeftShift) {
        aimKey_ = true;
        StartAim();
      }
      break;
    case InputEventType::PadAxis:
    case InputEventType::PadButtonDown:
    case InputEventType::PadButtonUp:
    case InputEventType::PadRemoved:
      HandlePad(e);
      break;
    case InputEventType::KeyUp:
      if (IsDirectionKey(e.key)) {
        keys_ &= ~Bit(e.key);
        ApplyDirectionKeys();
      } else if (e.key == Key::LeftShift) {
        aimKey_ = false;
        if (!aimButton_) EndAim();
      }
      break;
  }
}

// Opposite keys cancel, so A with D gives x = 0. W with D gives (1, 1), normalised to about (0.71,
// 0.71), so a diagonal pushes no harder than a straight line.
void JoystickKit::ApplyDirectionKeys() {
  auto held = [this](Key a, Key b) { return (keys_ & (Bit(a) | Bit(b))) != 0; };
  Vector2 v{(held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f),
            (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f)};
  v = v.Normalized();
  for (int i = 0; i < kStickCount; ++i) {
    const auto id = static_cast<StickId>(i);
    VirtualJoystick& s = stick(id);
    if (!s.keySimulation()) continue;
    const Source holder = HolderOf(id);
    if (holder == Source::Keys) {
      // Also reached with keys still down, when they cancel each other out.
      if (v == Vector2{}) {
        s.Release();
      } else {
        s.MoveTo(v);
      }
    } else if (holder == Source::None && v != Vector2{}) {
      if (s.PressAt(v)) SetHolder(id, Source::Keys);
    }
  }
}

// Direction from the screen centre to the cursor, always at full length outside the neutral
// circle. At 1920 by 1080 that circle is about 43 pixels in radius, and a cursor at (1260, 540)
// gives (1, 0).
Vector2 JoystickKit::AimOffset() const {
  const Vector2 d = mouse_ - screen_ * 0.5f;
  // Within a small circle around the centre the aim is neutral.
  if (d.Length() < 0.04f * screen_.y) return {};
  return Vector2{d.x, -d.y}.Normalized();
}

// A second aim control pressed during an aim stops at the first check, and the running aim goes
// on.
void JoystickKit::StartAim() {
  if (HolderOf(StickId::Fire) != Source::None) return;
  if (fire().PressAt(AimOffset())) SetHolder(StickId::Fire, Source::Aim);
}

void JoystickKit::UpdateAim() {
  if (HolderOf(StickId::Fire) == Source::Aim) fire().MoveTo(AimOffset());
}

// Checks the holder so that letting go of Shift cannot release a fire stick held by a finger or
// the pad.
void JoystickKit::EndAim() {
  if (HolderOf(StickId::Fire) == Source::Aim) fire().Release();
}

void JoystickKit::HandlePad(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::PadAxis:
      switch (e.axis) {
        case PadAxis::LeftX:
          // An event carries one axis, so the other keeps its last value and the pair is applied
          // together.
          padLeft_.x = e.value;
          ApplyPadDrive();
          break;
        case PadAxis::LeftY:
          padLeft_.y = -e.value;
          ApplyPadDrive();
          break;
        case PadAxis::RightX:
          padRight_.x = e.value;
          ApplyPadAim();
          break;
        case PadAxis::RightY:
          padRight_.y = -e.value;
          ApplyPadAim();
          break;
        case PadAxis::RightTrigger:
          // Pulling to 0.5 taps once; wavering between 0.4 and 0.6 does not tap again until the
          // value has dropped below 0.3.
          if (!padTriggerDown_ && e.value >= kTriggerPress) {
            padTriggerDown_ = true;
            Tap(StickId::Fire);
          } else if (padTriggerDown_ && e.value < kTriggerRelease) {
            padTriggerDown_ = false;
          }
          break;
        case PadAxis::LeftTrigger:
          break;
      }
      break;
    case InputEventType::PadButtonDown:
      if (e.padButton == PadButton::LeftShoulder || e.padButton == PadButton::RightShoulder)
        Tap(StickId::Missile);
      break;
    case InputEventType::PadRemoved:
      ReleasePad();
      break;
    default:
      break;
  }
}

// The dead zone tests the length, not each axis: (0.2, 0.2) has a length of about 0.28 and drives.
// The offset is passed on unscaled, so driving starts at about a quarter push.
void JoystickKit::ApplyPadDrive() {
  VirtualJoystick& s = direction();
  const Source holder = HolderOf(StickId::Direction);
  const Vector2 v = ClampToUnit(padLeft_);
  const bool pushed = v.Length() >= kPadDeadZone;
  if (holder == Source::Pad) {
    if (pushed) {
      s.MoveTo(v);
    } else {
      s.Release();
    }
  } else if (holder == Source::None && pushed) {
    if (s.PressAt(v)) SetHolder(StickId::Direction, Source::Pad);
  }
}

// A push to 0.6 presses, easing back to 0.4 keeps the last offset, and 0.2 releases. From rest,
// 0.4 does nothing.
void JoystickKit::ApplyPadAim() {
  VirtualJoystick& s = fire();
  const Source holder = HolderOf(StickId::Fire);
  const Vector2 v = ClampToUnit(padRight_);
  const float len = v.Length();
  if (holder == Source::Pad) {
    if (len < kAimRelease) {
      s.Release();
    } else if (len >= kAimPress) {
      s.MoveTo(v);
    }
  } else if (holder == Source::None && len >= kAimPress) {
    if (s.PressAt(v)) SetHolder(StickId::Fire, Source::Pad);
  }
}

// Stored values are reset along with the sticks. A stale axis would otherwise mix into the next
// pad's first event, and a trigger left marked as down could swallow its first pull.
void JoystickKit::ReleasePad() {
  padLeft_ = {};
  padRight_ = {};
  padTriggerDown_ = false;
  for (int i = 0; i < kStickCount; ++i) {
    const auto id = static_cast<StickId>(i);
    if (HolderOf(id) == Source::Pad) stick(id).Release();
  }
}

// If the player holds the stick when a scripted press comes, the press is skipped, and so are the
// moves and release after it while the script is not the holder.
void JoystickKit::ApplyScript(const ScriptStep& step) {
  VirtualJoystick& s = stick(step.stick);
  const Source holder = HolderOf(step.stick);
  switch (step.action) {
    case ScriptAction::Press:
      if (holder == Source::None && s.PressAt(step.offset)) SetHolder(step.stick, Source::Script);
      break;
    case ScriptAction::Move:
      if (holder == Source::Script) s.MoveTo(step.offset);
      break;
    case ScriptAction::Release:
      if (holder == Source::Script) s.Release();
      break;
  }
}

void JoystickKit::Update(float deltaTime) {
  // The script runs before the ticks, so a stick it presses now is ticked in this same update.
  script_.Advance(deltaTime, [this](const ScriptStep& step) { ApplyScript(step); });
  for (auto& s : sticks_) s.Tick();
}

void JoystickKit::SetVisible(bool visible) {
  for (auto& s : sticks_) s.SetVisible(visible);
}

std::array<JoystickView, kStickCount> JoystickKit::views() const {
  return {sticks_[0].view(), sticks_[1].view(), sticks_[2].view()};
}

}  // namespace engine
