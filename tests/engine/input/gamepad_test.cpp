/*
 * Tests gamepad input at three levels. The fixture feeds pad events straight into a JoystickKit
 * and compares the log its sticks write; a table test translates hand-made SDL events; the last
 * test runs a virtual SDL controller through both. Stick presses and releases are logged as the
 * events arrive, while the speed entries come from Update, so the expected logs depend on where
 * the frames are placed.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/joystick_kit.h"
#include "engine/input/sdl_input.h"
#include "stick_recorder.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::JoystickKit;
using engine::PadAxis;
using engine::PadButton;
using engine::Vector2;
using Log = std::vector<std::string>;

struct PadFixture : ::testing::Test {
  JoystickKit kit{{1280, 720}};
  Log log;
  // All three write to one log, told apart by prefix, so the order between sticks is checked too.
  input_test::StickRecorder d{&log, "d:"}, f{&log, "f:"}, m{&log, "m:"};

  void SetUp() override {
    d.Attach(kit.direction());
    f.Attach(kit.fire());
    m.Attach(kit.missile());
  }
  void Axis(PadAxis axis, float value) { kit.HandleEvent(InputEvent::PadAxisEvent(axis, value)); }
  void Button(InputEventType type, PadButton b) {
    kit.HandleEvent(InputEvent::PadButtonEvent(type, b));
  }
  // Adds one speed entry for each stick that is held and nothing for one at rest.
  void Frame() { kit.Update(1.0f / 60.0f); }
};

TEST_F(PadFixture, LeftStickDrivesBeyondItsDeadZoneWithYUp) {
  Axis(PadAxis::LeftX, 0.1f);  // inside the dead zone: nothing
  Frame();
  Axis(PadAxis::LeftY, -0.8f);  // pushed forward: up on screen
  Frame();
  Axis(PadAxis::LeftX, 0.0f);
  Axis(PadAxis::LeftY, -0.2f);  // back into the dead zone: the stick lets go
  // The 0.10 is the early LeftX value: too small to press the stick alone, but remembered and used
  // once LeftY passes the dead zone. The dead zone therefore applies to the stick as a whole, not
  // to each axis. LeftY -0.8 appears as 0.80 because y is flipped.
  EXPECT_EQ(log, (Log{"d:start", "d:move", "d:speed 0.10 0.80", "d:end", "d:up"}));
}

// Pressing takes a larger deflection than holding. The gap between the two limits keeps a stick
// that springs back from changing the aim or flickering between press and release.
TEST_F(PadFixture, RightStickAimsWhileHeldAndReleasesLikeAFinger) {
  Axis(PadAxis::RightX, 0.4f);  // below the press threshold: nothing yet
  EXPECT_TRUE(log.empty());
  Axis(PadAxis::RightX, 0.9f);
  Frame();
  // Springing back: at 0.3 the aim holds where it was, below 0.25 the stick is released.
  Axis(PadAxis::RightX, 0.3f);
  Frame();
  Axis(PadAxis::RightX, 0.05f);
  // The second speed entry still says 0.90 although the axis reads 0.3 in that frame.
  EXPECT_EQ(log,
            (Log{"f:start", "f:move", "f:speed 0.90 0.00", "f:speed 0.90 0.00", "f:end", "f:up"}));
  EXPECT_FALSE(kit.fire().pressed());
}

TEST_F(PadFixture, RightTriggerTapsOncePerPullAndShouldersTapTheMissile) {
  Axis(PadAxis::RightTrigger, 0.7f);
  Axis(PadAxis::RightTrigger, 1.0f);  // still pulled: no second tap
  Axis(PadAxis::RightTrigger, 0.4f);  // not yet re-armed
  // Rising again from 0.4 gives no tap, since the trigger never went low enough to re-arm. The
  // pulls at 0.7 and 0.9 are the only two that count.
  Axis(PadAxis::RightTrigger, 0.6f);
  Axis(PadAxis::RightTrigger, 0.1f);  // re-armed
  Axis(PadAxis::RightTrigger, 0.9f);
  // The tap is complete on the way down, so the button-up adds nothing, and neither does a button
  // without a role.
  Button(InputEventType::PadButtonDown, PadButton::RightShoulder);
  Button(InputEventType::PadButtonUp, PadButton::RightShoulder);
  Button(InputEventType::PadButtonDown, PadButton::Other);
  EXPECT_EQ(log, (Log{"f:start", "f:end", "f:up", "f:start", "f:end", "f:up", "m:start", "m:end",
                      "m:up"}));
}

TEST_F(PadFixture, PadLeavesSticksHeldByOtherSourcesAlone) {
  // A finger holds the fire stick: the pad's trigger and right stick do nothing to it.
  kit.HandleEvent(InputEvent::Finger(InputEventType::FingerDown, 1, {1000, 600}));
  Axis(PadAxis::RightTrigger, 1.0f);
  Axis(PadAxis::RightY, -1.0f);
  // Back to centre would normally release the stick; here it must not end the finger's hold.
  Axis(PadAxis::RightY, 0.0f);
  EXPECT_EQ(log, (Log{"f:start"}));
  // An inactive missile stick (a mode without the missile) ignores the shoulder buttons.
  kit.missile().Deactivate();
  Button(InputEventType::PadButtonDown, PadButton::LeftShoulder);
  // The log is unchanged, with no "m:" entry from the shoulder button.
  EXPECT_EQ(log, (Log{"f:start"}));
}

TEST_F(PadFixture, UnpluggingReleasesWhatThePadHeld) {
  Axis(PadAxis::LeftX, 1.0f);
  Axis(PadAxis::RightY, 1.0f);
  // Only the type matters for this event, so it is built in place.
  kit.HandleEvent([] {
    InputEvent e;
    e.type = InputEventType::PadRemoved;
    return e;
  }());
  EXPECT_FALSE(kit.direction().pressed());
  EXPECT_FALSE(kit.fire().pressed());
  // A stale axis value from before the unplug does not come back on the next small move.
  Axis(PadAxis::LeftY, 0.1f);
  // LeftX was at 1.0 before the unplug; had it been kept, it would press the stick together with
  // this 0.1.
  EXPECT_FALSE(kit.direction().pressed());
}

// Takes the axis as a raw Uint8 so that a number outside SDL's own axes can be passed too.
SDL_Event ControllerAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

TEST(SdlGamepad, AxesAndButtonsBecomePadEvents) {
  struct Case {
    Uint8 sdlAxis;
    Sint16 raw;
    PadAxis axis;
    float value;
  };
  // The raw value is scaled by 32767, so 16384 gives about 0.5. For -32768 that division gives
  // about -1.00003, which EXPECT_FLOAT_EQ would reject, so the low end has to come out as -1.
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1.0f},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadAxis::LeftY, -1.0f},
      {SDL_CONTROLLER_AXIS_RIGHTX, 0, PadAxis::RightX, 0.0f},
      {SDL_CONTROLLER_AXIS_RIGHTY, 16384, PadAxis::RightY, 16384.0f / 32767.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, PadAxis::RightTrigger, 1.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 100, PadAxis::LeftTrigger, 100.0f / 32767.0f},
  };
  for (const Case& c : cases) {
    auto e = engine::TranslateSdlEvent(ControllerAxis(c.sdlAxis, c.raw), {1280, 720});
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->type, InputEventType::PadAxis);
    // The sign of y passes through unchanged here; it is the kit that turns it to y up.
    EXPECT_EQ(e->axis, c.axis);
    EXPECT_FLOAT_EQ(e->value, c.value);
  }

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
  auto down = engine::TranslateSdlEvent(button, {1280, 720});
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->type, InputEventType::PadButtonDown);
  EXPECT_EQ(down->padButton, PadButton::LeftShoulder);
  button.type = SDL_CONTROLLERBUTTONUP;
  // A button without a pad role still yields an event, marked Other, and is left to the kit to
  // ignore.
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  auto up = engine::TranslateSdlEvent(button, {1280, 720});
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->type, InputEventType::PadButtonUp);
  EXPECT_EQ(up->padButton, PadButton::Other);

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  auto gone = engine::TranslateSdlEvent(removed, {1280, 720});
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(gone->type, InputEventType::PadRemoved);
  // An unknown axis number gives no event at all instead of a default axis.
  EXPECT_FALSE(engine::TranslateSdlEvent(ControllerAxis(200, 5), {1280, 720}).has_value());
}

// A real SDL game controller (SDL's virtual one) through the whole path: device-added opens it,
// its axes and buttons become pad events, and unplugging it lets go of what it held.
TEST(SdlGamepad, AVirtualControllerDrivesTheSticksThroughSdl) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ASSERT_TRUE(engine::InitSdlGamepads());
  SDL_VirtualJoystickDesc desc;
  // Clears the fields not set below, the optional callbacks among them.
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  // The device index can shift as devices come and go, while the instance id stays with this one.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);

  JoystickKit kit{{1280, 720}};
  Log log;
  input_test::StickRecorder d{&log, "d:"}, m{&log, "m:"};
  d.Attach(kit.direction());
  m.Attach(kit.missile());
  int opened = 0;
  // Updates SDL's device state, which queues the events, and then drains the queue. Device events
  // go to HandleSdlGamepadDevice before translation, so a controller is open before its input is
  // expected.
  auto pump = [&] {
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (engine::HandleSdlGamepadDevice(event)) {
        opened += event.type == SDL_CONTROLLERDEVICEADDED ? 1 : 0;
      }
      if (auto e = engine::TranslateSdlEvent(event, {1280, 720})) kit.HandleEvent(*e);
    }
  };
  pump();
  EXPECT_EQ(opened, 1);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  // SDL finds a joystick by instance id only while it is open, so this also confirms that the
  // added event opened it.
  ASSERT_NE(joystick, nullptr);

  // Only sets the virtual state; the events appear when pump() next updates the joysticks.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // forward
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  pump();
  EXPECT_TRUE(kit.direction().pressed());
  // Full forward is -32768 in SDL and comes out as +1 with y up.
  EXPECT_NEAR(kit.direction().value().y, 1.0f, 1e-3f);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  pump();
  EXPECT_FALSE(kit.direction().pressed());
  // There are no speed entries because the kit is never updated here. The missile tap is already
  // complete while the shoulder button is still down, so unplugging adds only the release of the
  // direction stick.
  EXPECT_EQ(log, (Log{"d:start", "d:move", "m:start", "m:end", "m:up", "d:end", "d:up"}));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
