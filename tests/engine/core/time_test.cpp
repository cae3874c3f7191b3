/*
 * Checks the frame clock: scaled and unscaled game time, real time from an injected clock, and the
 * fixed-step accumulator. BeginFrame takes the raw frame length and updates the deltas;
 * TakeFixedSteps then says how many fixed steps are due and keeps the remainder. Scale and limits
 * are set before the BeginFrame they should affect.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

namespace {

using engine::Time;

TEST(Time, FramesAdvanceGameTimeByScaledDeltaAndRealTimeByTheClock) {
  // Starts away from zero to show that real time is measured from the startup reading, not taken
  // from the clock as it is.
  double clock = 100.0;
  Time time([&] { return clock; });
  EXPECT_EQ(time.frameCount(), 0);

  time.BeginFrame(0.1);
  EXPECT_EQ(time.frameCount(), 1);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.1f);
  EXPECT_DOUBLE_EQ(time.time(), 0.0);  // game time starts at the first frame

  time.SetTimeScale(0.5f);
  clock = 100.25;
  time.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(time.time(), 0.05, 1e-6);
  EXPECT_NEAR(time.unscaledTime(), 0.1, 1e-6);
  EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 0.25);

  time.SetTimeScale(0.0f);  // paused: game time stands, real time goes on
  clock = 101.0;
  time.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
  EXPECT_NEAR(time.time(), 0.05, 1e-6);
  EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 1.0);

  // Negative scales become 0, so game time can't run backwards.
  time.SetTimeScale(-3.0f);
  EXPECT_EQ(time.timeScale(), 0.0f);
}

TEST(Time, LongFramesAreClampedToTheMaximumDelta) {
  Time time;
  time.BeginFrame(5.0);
  EXPECT_FLOAT_EQ(time.deltaTime(), Time::kDefaultMaximumDeltaTime);
  // A negative frame length counts as zero.
  time.BeginFrame(-1.0);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
}

TEST(Time, FixedStepAccumulatorCountsStepsAndKeepsTheRemainder) {
  struct Case {
    const char* what;
    float frameDelta;
    float scale;
    int frames;
    int expectedSteps;  // total over all frames
  };
  // The expected total is the scaled time times 50 steps a second: 120 frames at 1/60 s and half
  // speed make 1 s, so 50 steps. At 20 fps each frame is worth 2.5 steps, and the remainder has to
  // carry over to reach 50.
  const Case cases[] = {
      {"60 fps against 50 Hz", 1.0f / 60.0f, 1.0f, 60, 50},
      {"50 fps exactly one step each", 1.0f / 50.0f, 1.0f, 50, 50},
      {"slow motion halves the steps", 1.0f / 60.0f, 0.5f, 120, 50},
      {"paused: no steps", 1.0f / 60.0f, 0.0f, 60, 0},
      {"20 fps: several steps a frame", 1.0f / 20.0f, 1.0f, 20, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Time time;
    time.SetTimeScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      time.BeginFrame(c.frameDelta);
      steps += time.TakeFixedSteps();
      EXPECT_LT(time.fixedAccumulator(), time.fixedDeltaTime() + 1e-9);
    }
    // One step of tolerance, since rounding can leave the last step just short of due.
    EXPECT_NEAR(steps, c.expectedSteps, 1);
  }
}

TEST(Time, FixedStepsPerFrameAreCappedAndTheExcessDropped) {
  Time time;
  // Raised first, or the delta clamp would shorten the 1 s frame before the step cap comes into
  // play.
  time.SetMaximumDeltaTime(10.0f);
  time.SetMaxFixedStepsPerFrame(3);
  time.BeginFrame(1.0);  // 50 steps due
  EXPECT_EQ(time.TakeFixedSteps(), 3);
  EXPECT_LT(time.fixedAccumulator(), time.fixedDeltaTime());
  time.BeginFrame(0.0);
  EXPECT_EQ(time.TakeFixedSteps(), 0);  // dropped, not carried into the next frames
}

TEST(Time, DeltaTimeIsTheFixedStepInsideAFixedStep) {
  Time time;
  time.SetFixedDeltaTime(0.03f);
  time.BeginFrame(1.0 / 60.0);
  time.SetInFixedStep(true);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.03f);
  time.SetInFixedStep(false);
  EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 60.0f);
  time.SetFixedDeltaTime(0.0f);  // refused
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.03f);
}

}  // namespace
