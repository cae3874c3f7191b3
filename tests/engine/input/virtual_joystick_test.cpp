#include "engine/input/virtual_joystick.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stick_recorder.h"

namespace {

using engine::Vector2;
using engine::VirtualJoystick;
using Log = std::vector<std::string>;

// A floating stick of radius 100 resting at (200, 500), taking the whole left of the screen.
struct StickFixture : ::testing::Test {
  VirtualJoystick stick{"test"};
  Log log;
  input_test::StickRecorder recorder{&log, ""};

  void SetUp() override {
    stick.SetRestCentre({200, 500});
    stick.SetRadius(100);
    stick.SetDeadZone(0.1f);
    stick.SetZone(engine::JoystickZone::Rect({0, 0}, {640, 720}));
    recorder.Attach(stick);
  }
};

TEST_F(StickFixture, TapGivesTouchStartMoveEndTouchUp) {
  ASSERT_TRUE(stick.Press({300, 400}));
  stick.Tick();
  stick.Tick();
  stick.Release();
  EXPECT_EQ(log, (Log{"start", "end", "up"}));
  EXPECT_FALSE(stick.pressed());
}

TEST_F(StickFixture, DragGivesMoveStartThenSpeedEveryFrameThenEndBeforeUp) {
  stick.Press({300, 400});
  stick.Drag({350, 400});  // half way to the rim, to the right
  stick.Tick();
  stick.Drag({300, 300});  // straight up (screen y grows downwards), at the rim
  stick.Tick();
  stick.Drag({300, 100});  // beyond the rim: clamped to length 1
  stick.Tick();
  stick.Release();
  stick.Tick();  // nothing after the release
  EXPECT_EQ(log, (Log{"start", "move", "speed 0.50 0.00", "speed 0.00 1.00", "speed 0.00 1.00",
                      "end", "up"}));
}

TEST_F(StickFixture, DeadZoneSwallowsSmallMovesAndBringingTheKnobBackStopsSpeedOnly) {
  stick.Press({300, 400});
  stick.Drag({305, 396});  // 6.4 px: inside a 10 px dead zone
  stick.Tick();
  EXPECT_EQ(stick.value(), (Vector2{}));
  stick.Drag({320, 400});
  stick.Tick();
  stick.Drag({302, 400});  // back inside: no speed, but the move goes on
  stick.Tick();
  stick.Drag({280, 400});  // out again: no second moveStart
  stick.Tick();
  stick.Release();
  EXPECT_EQ(log, (Log{"start", "move", "speed 0.20 0.00", "speed -0.20 0.00", "end", "up"}));
}

TEST_F(StickFixture, DisabledAxisIsZeroedBeforeTheDeadZone) {
  struct Case {
    bool axisX, axisY;
    Vector2 drag;  // from the press point
    Log expected;
  };
  const Case cases[] = {
      {false, true, {80, 0}, {"start", "end", "up"}},
      {false, true, {60, -80}, {"start", "move", "speed 0.00 0.80", "end", "up"}},
      {true, false, {60, -80}, {"start", "move", "speed 0.60 0.00", "end", "up"}},
      {false, false, {60, -80}, {"start", "end", "up"}},
  };
  for (const Case& c : cases) {
    log.clear();
    stick.SetAxisX(c.axisX);
    stick.SetAxisY(c.axisY);
    stick.Press({300, 400});
    stick.Drag(Vector2{300, 400} + c.drag);
    stick.Tick();
    stick.Release();
    EXPECT_EQ(log, c.expected) << c.axisX << c.axisY;
  }
}

TEST_F(StickFixture, DeactivatedStickIgnoresInputAndDropsAHeldTouchSilently) {
  stick.Deactivate();
  EXPECT_FALSE(stick.Press({300, 400}));
  EXPECT_FALSE(stick.PressAt({1, 0}));
  stick.Drag({350, 400});
  stick.Tick();
  stick.Release();
  EXPECT_TRUE(log.empty());

  stick.Activate();
  stick.Press({300, 400});
  stick.Drag({380, 400});
  stick.Deactivate();
  stick.Tick();
  stick.Release();
  EXPECT_EQ(log, (Log{"start", "move"}));
  EXPECT_FALSE(stick.pressed());
  EXPECT_FALSE(stick.view().active);
}

TEST_F(StickFixture, FloatingBaseFollowsThePressAndTheViewShowsTheKnob) {
  EXPECT_EQ(stick.view().baseCentre, (Vector2{200, 500}));
  stick.Press({300, 400});
  stick.Drag({500, 400});  // 200 px right: the knob stops at the rim
  auto view = stick.view();
  EXPECT_TRUE(view.pressed);
  EXPECT_EQ(view.baseCentre, (Vector2{300, 400}));
  EXPECT_EQ(view.knob, (Vector2{400, 400}));
  EXPECT_EQ(view.radius, 100.0f);
  stick.Release();
  EXPECT_EQ(stick.view().knob, (Vector2{200, 500}));

  // A fixed stick keeps its base: pressing off-centre is already a move.
  stick.SetFloating(false);
  log.clear();
  stick.Press({200, 450});
  EXPECT_EQ(log, (Log{"start", "move"}));
  EXPECT_EQ(stick.value(), (Vector2{0, 0.5f}));
}

TEST_F(StickFixture, HandlersMayDisconnectThemselvesWhileCalled) {
  int calls = 0;
  int id = 0;
  id = stick.touchStart.Connect([&] {
    ++calls;
    stick.touchStart.Disconnect(id);
  });
  stick.Press({300, 400});
  stick.Release();
  stick.Press({300, 400});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log, (Log{"start", "end", "up", "start"}));  // the recorder still hears every one
}

}  // namespace
