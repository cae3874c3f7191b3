/*
 * Feeds hand-made finger, mouse and key events, plus updates of 1/60 s, to a JoystickKit and
 * compares what its three sticks signal with an exact text log. The three recorders write into one
 * shared log, so order is checked across sticks as well as within one. Start, move, end and up
 * appear as soon as an event is handled, while speed lines need a Frame call after the stick has
 * moved. Scripted steps differ: they play inside Frame.
 */
#include "engine/input/joystick_kit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stick_recorder.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::JoystickKit;
using engine::Key;
using engine::MouseButton;
using engine::StickId;
using engine::Vector2;
using Log = std::vector<std::string>;

// A 1280 x 720 screen: sticks of radius 79.2 px; the direction stick rests at (204.8, 532.8),
// the fire stick at (1075.2, 532.8), the missile button at (1075.2, 326.88).
struct KitFixture : ::testing::Test {
  JoystickKit kit{{1280, 720}};
  Log log;
  // Attach stores the recorder's own address in the handlers it connects, so these must stay in
  // place as members and not be copied or moved afterwards.
  input_test::StickRecorder d{&log, "d:"}, f{&log, "f:"}, m{&log, "m:"};

  void SetUp() override {
    d.Attach(kit.direction());
    f.Attach(kit.fire());
    m.Attach(kit.missile());
  }
  void Finger(InputEventType type, std::int64_t id, Vector2 p) {
    kit.HandleEvent(InputEvent::Finger(type, id, p));
  }
  void Mouse(InputEventType type, Vector2 p, MouseButton b = MouseButton::Left) {
    kit.HandleEvent(InputEvent::Mouse(type, p, b));
  }
  void KeyDown(Key k, bool repeat = false) {
    kit.HandleEvent(InputEvent::KeyEvent(InputEventType::KeyDown, k, repeat));
  }
  void KeyUp(Key k) { kit.HandleEvent(InputEvent::KeyEvent(InputEventType::KeyUp, k)); }
  void Frame() { kit.Update(1.0f / 60.0f); }
};

TEST_F(KitFixture, FingersHoldTheStickOfTheZoneTheyLandInUntilTheyLift) {
  Finger(InputEventType::FingerDown, 1, {300, 500});   // left half: direction
  Finger(InputEventType::FingerDown, 2, {1000, 600});  // right half: fire
  // 39.6 px is half of the 79.2 px radius, hence the speed of 0.50. Finger 2 stays still, so the
  // fire stick logs neither a move nor a speed.
  Finger(InputEventType::FingerMove, 1, {339.6f, 500});
  Frame();
  // Now 600 px from the press point, far beyond the rim, so the speed is clamped to 1.00.
  Finger(InputEventType::FingerMove, 1, {900, 500});  // a held finger may wander off its zone
  Finger(InputEventType::FingerMove, 3, {300, 100});  // a finger that holds nothing
  Frame();
  Finger(InputEventType::FingerUp, 2, {1000, 600});
  Finger(InputEventType::FingerUp, 1, {900, 500});
  EXPECT_EQ(log, (Log{"d:start", "f:start", "d:move", "d:speed 0.50 0.00", "d:speed 1.00 0.00",
                      "f:end", "f:up", "d:end", "d:up"}));
}

TEST_F(KitFixture, MissileButtonIsCutOutOfTheFireHalf) {
  struct Case {
    Vector2 press;
    Log expected;
  };
  // The presses pin down the borders: 60 px off the missile button's centre still hits it, 80 px
  // falls through to the fire half, and on a screen 1280 px wide x = 640 belongs to fire while 639
  // belongs to direction.
  const Case cases[] = {
      {{1075.2f, 326.88f}, {"m:start", "m:end", "m:up"}},
      // The missile button is fixed: pressing off its centre is already a move.
      {{1075.2f + 60, 326.88f}, {"m:start", "m:move", "m:end", "m:up"}},
      {{1075.2f + 80, 326.88f}, {"f:start", "f:end", "f:up"}},
      {{640, 100}, {"f:start", "f:end", "f:up"}},
      {{639, 100}, {"d:start", "d:end", "d:up"}},
  };
  for (const Case& c : cases) {
    log.clear();
    Mouse(InputEventType::MouseDown, c.press);
    Mouse(InputEventType::MouseUp, c.press);
    EXPECT_EQ(log, c.expected) << c.press.x << "," << c.press.y;
  }
}

TEST_F(KitFixture, MouseLeftButtonDragsLikeAFinger) {
  Mouse(InputEventType::MouseDown, {300, 500});
  // Moving up lowers screen y by 39.6 px, half the radius, and the stick reports up as positive:
  // 0.00 0.50.
  Mouse(InputEventType::MouseMove, {300, 460.4f});
  Frame();
  Mouse(InputEventType::MouseUp, {300, 460.4f});
  Mouse(InputEventType::MouseMove, {300, 300});  // released: moves nothing
  Frame();
  EXPECT_EQ(log, (Log{"d:start", "d:move", "d:speed 0.00 0.50", "d:end", "d:up"}));
}

TEST_F(KitFixture, DirectionKeysSteerTheDirectionStick) {
  KeyDown(Key::W);
  Frame();
  KeyDown(Key::D);
  KeyDown(Key::D, true);  // auto-repeat changes nothing
  Frame();
  // Swapping keys while one is still down changes the value without a new start or move. W and D
  // together give a diagonal of length 1, 0.71 on each axis, rather than (1, 1).
  KeyUp(Key::W);
  Frame();
  KeyUp(Key::D);
  Frame();
  KeyDown(Key::Left);
  // The stick is let go while both keys are still down, inside the key event itself. No Frame ran
  // since Left went down, so this second hold logs no speed.
  KeyDown(Key::Right);  // opposite keys cancel out: released
  EXPECT_EQ(log, (Log{"d:start", "d:move", "d:speed 0.00 1.00", "d:speed 0.71 0.71",
                      "d:speed 1.00 0.00", "d:end", "d:up", "d:start", "d:move", "d:end", "d:up"}));
}

TEST_F(KitFixture, KeysDriveOnlySticksWithKeySimulationAndOnlyWhenFree) {
  kit.direction().SetKeySimulation(false);
  KeyDown(Key::W);
  Frame();
  KeyUp(Key::W);
  EXPECT_TRUE(log.empty());

  kit.direction().SetKeySimulation(true);
  Finger(InputEventType::FingerDown, 4, {300, 500});
  KeyDown(Key::S);  // the finger has the stick
  Frame();
  KeyUp(Key::S);
  Finger(InputEventType::FingerUp, 4, {300, 500});
  EXPECT_EQ(log, (Log{"d:start", "d:end", "d:up"}));

  log.clear();
  // With key simulation on for both sticks, one key drives the two together, direction first. Up
  // to here the keys had moved the direction stick alone.
  kit.fire().SetKeySimulation(true);
  KeyDown(Key::A);
  KeyUp(Key::A);
  EXPECT_EQ(log, (Log{"d:start", "d:move", "f:start", "f:move", "d:end", "d:up", "f:end", "f:up"}));
}

TEST_F(KitFixture, SpaceTapsFireAndQOrETapTheMissile) {
  // The whole tap comes out on the key press; the repeat and the key release add nothing, so Space
  // gives one tap.
  KeyDown(Key::Space);
  KeyDown(Key::Space, true);
  KeyUp(Key::Space);
  KeyDown(Key::Q);
  KeyDown(Key::E);
  EXPECT_EQ(log, (Log{"f:start", "f:end", "f:up", "m:start", "m:end", "m:up", "m:start", "m:end",
                      "m:up"}));
}

TEST_F(KitFixture, HoldingRightButtonOrShiftAimsTheFireStickFromTheScreenCentre) {
  // Both passes share one kit, so the shift pass also relies on the right button having let go of
  // the stick.
  for (bool useShift : {false, true}) {
    log.clear();
    // The position is sent before the hold begins because a key event carries none: with shift,
    // the kit has to aim from the last mouse position it saw.
    Mouse(InputEventType::MouseMove, {840, 360});  // right of the centre
    if (useShift) {
      KeyDown(Key::LeftShift);
    } else {
      Mouse(InputEventType::MouseDown, {840, 360}, MouseButton::Right);
    }
    Frame();
    // 260 px straight above (640, 360) gives a full 0.00 1.00; the aim depends on the direction
    // from the centre, as 200 px to the right gave a full 1.00 0.00 too.
    Mouse(InputEventType::MouseMove, {640, 100});  // above the centre
    Frame();
    Mouse(InputEventType::MouseMove, {645, 362});  // near the centre: neutral
    Frame();
    if (useShift) {
      KeyUp(Key::LeftShift);
    } else {
      Mouse(InputEventType::MouseUp, {645, 362}, MouseButton::Right);
    }
    EXPECT_EQ(log,
              (Log{"f:start", "f:move", "f:speed 1.00 0.00", "f:speed 0.00 1.00", "f:end", "f:up"}))
        << (useShift ? "shift" : "right button");
  }
}

TEST_F(KitFixture, InactiveSticksIgnoreEverySource) {
  kit.fire().Deactivate();
  kit.missile().Deactivate();
  KeyDown(Key::Space);
  KeyDown(Key::Q);
  Finger(InputEventType::FingerDown, 1, {1000, 600});  // fire zone: not handed to another stick
  Finger(InputEventType::FingerDown, 2, {1075, 327});  // missile zone
  Mouse(InputEventType::MouseDown, {840, 360}, MouseButton::Right);
  // Due at time zero, so the Frame below plays it, and the inactive stick has to ignore it.
  kit.script().Tap(0.0f, StickId::Fire);
  Frame();
  EXPECT_TRUE(log.empty());
  auto views = kit.views();
  EXPECT_FALSE(views[static_cast<int>(StickId::Fire)].active);
  EXPECT_TRUE(views[static_cast<int>(StickId::Direction)].active);
}

TEST_F(KitFixture, ScriptedTimelinePlaysOnTheFramesItNames) {
  std::vector<std::pair<int, std::string>> timed;
  int frame = 0;
  Log* sink = &log;
  // At 60 frames a second these times fall on frames 30 (tap), 60 to 90 (drag of half a second),
  // 120 (press) and 121 (release).
  kit.script()
      .Tap(0.5f, StickId::Fire)
      .Drag(1.0f, StickId::Direction, {0, 1}, 0.5f)
      .Press(2.0f, StickId::Fire, {-1, 0})
      .Release(2.0f + 1.0f / 60.0f, StickId::Fire);
  // Counting starts at 1 because the first Frame already moves the clock on to 1/60 s; after frame
  // n it stands at n/60 s.
  for (frame = 1; frame <= 150; ++frame) {
    const std::size_t before = sink->size();
    Frame();
    // Whatever the log gained during this Frame is stamped with its number.
    for (std::size_t i = before; i < sink->size(); ++i) timed.emplace_back(frame, (*sink)[i]);
  }
  auto framesOf = [&](const std::string& what) {
    std::vector<int> frames;
    for (auto& [at, text] : timed) {
      if (text == what) frames.push_back(at);
    }
    return frames;
  };
  EXPECT_EQ(framesOf("f:start"), (std::vector<int>{30, 120}));
  EXPECT_EQ(framesOf("f:end"), (std::vector<int>{30, 121}));
  EXPECT_EQ(framesOf("f:speed -1.00 0.00"), (std::vector<int>{120}));
  EXPECT_EQ(framesOf("d:start"), (std::vector<int>{60}));
  EXPECT_EQ(framesOf("d:move"), (std::vector<int>{60}));
  // Frames 60 to 89 give 30 speeds. The press on frame 60 is played before that frame's speed goes
  // out, and the release on frame 90 comes before a speed could.
  EXPECT_EQ(framesOf("d:speed 0.00 1.00").size(), 30u);
  EXPECT_EQ(framesOf("d:speed 0.00 1.00").front(), 60);
  EXPECT_EQ(framesOf("d:end"), (std::vector<int>{90}));
  EXPECT_EQ(framesOf("d:up"), (std::vector<int>{90}));
  EXPECT_TRUE(kit.script().finished());
}

TEST_F(KitFixture, ScreenSizeLaysTheSticksOut) {
  kit.SetScreenSize({2000, 1000});
  auto views = kit.views();
  // Horizontal places scale with the width and radii with the height: 204.8 / 1280 = 0.16 and 0.16
  // * 2000 = 320, while 79.2 / 720 = 0.11 and 0.11 * 1000 = 110.
  EXPECT_FLOAT_EQ(views[0].baseCentre.x, 320.0f);
  EXPECT_FLOAT_EQ(views[1].baseCentre.x, 1680.0f);
  EXPECT_FLOAT_EQ(views[0].radius, 110.0f);
  EXPECT_LT(views[2].radius, views[1].radius);
  EXPECT_LT(views[2].baseCentre.y, views[1].baseCentre.y);  // above the fire stick
  kit.SetVisible(false);
  for (const auto& v : kit.views()) EXPECT_FALSE(v.visible);
}

}  // namespace
