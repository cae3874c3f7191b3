/*
 * Drives a frame loop with recording callbacks and compares what ran, in which order and at what
 * time, with fixed expectations. Each test builds its own time object and hands it to the loop,
 * which advances it frame by frame while the callbacks read it. Order tests collect names in a
 * trace and compare the list after the frames have run. The windowed test swaps both the clock and
 * the sleeper for local lambdas, so real time plays no part.
 */
#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FrameLoop;
using engine::FrameStage;
using engine::Time;
namespace order = engine::frame_order;

// Records "<stage>:<name>" for every callback run.
struct Trace {
  std::vector<std::string> lines;
  // The callback keeps its own copy of the name but only a pointer to this trace, so the trace
  // must stay alive and in place for as long as the loop may run frames.
  FrameLoop::Callback Mark(std::string name) {
    return [this, name] { lines.push_back(name); };
  }
};

TEST(FrameLoop, StagesRunInTheDocumentedOrderWithFixedStepsRepeated) {
  Time time;
  time.SetFixedDeltaTime(1.0f / 120.0f);  // two fixed steps per 1/60 s frame
  FrameLoop loop(time);
  Trace trace;
  // Added out of order on purpose: the loop, not the call order, decides.
  loop.Add(FrameStage::EndOfFrame, trace.Mark("end"));
  loop.Add(FrameStage::Draw, trace.Mark("draw"));
  loop.Add(FrameStage::FixedUpdate, order::kTriggers, trace.Mark("triggers"));
  loop.Add(FrameStage::FixedUpdate, order::kPhysics, trace.Mark("physics"));
  loop.Add(FrameStage::FixedUpdate, order::kBehaviours, trace.Mark("fixed"));
  loop.Add(FrameStage::LateUpdate, trace.Mark("late"));
  loop.Add(FrameStage::Routines, trace.Mark("routines"));
  loop.Add(FrameStage::Update, trace.Mark("update"));
  loop.Add(FrameStage::Input, order::kInputPolling, trace.Mark("joystick"));
  loop.Add(FrameStage::Input, order::kPlatformEvents, trace.Mark("events"));

  loop.RunFrame();
  // The fixed stage repeats as a group, fixed, physics, triggers and then the three again, instead
  // of running each callback twice in a row. A frame of 1/60 s holds two steps of 1/120 s.
  const std::vector<std::string> expected = {
      "events", "joystick", "update",   "routines", "fixed", "physics", "triggers",
      "fixed",  "physics",  "triggers", "late",     "draw",  "end"};
  EXPECT_EQ(trace.lines, expected);
}

TEST(FrameLoop, EqualOrdersRunInTheOrderAdded) {
  Time time;
  FrameLoop loop(time);
  Trace trace;
  loop.Add(FrameStage::Update, 5, trace.Mark("b1"));
  loop.Add(FrameStage::Update, -5, trace.Mark("a"));
  loop.Add(FrameStage::Update, 5, trace.Mark("b2"));
  loop.Add(FrameStage::Update, 5, trace.Mark("b3"));
  loop.RunFrame();
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a", "b1", "b2", "b3"}));
}

TEST(FrameLoop, HeadlessFramesAreExactlyOneSixtiethAndStopEndsTheRun) {
  Time time;
  FrameLoop loop(time);
  int frames = 0;
  loop.Add(FrameStage::Update, [&] {
    EXPECT_FLOAT_EQ(time.deltaTime(), Time::kHeadlessFrameDelta);
    if (++frames == 7) loop.RequestStop();
  });
  // The limit of 100 is not reached. The frame that asks for the stop is still finished and
  // counted, hence 7.
  EXPECT_EQ(loop.Run(100), 7);
  EXPECT_EQ(time.frameCount(), 7);
  EXPECT_EQ(loop.Run(3), 3);  // a new run clears the stop request
  // Ten frames have run by now, 7 and then 3, but the total time holds only nine deltas: one frame
  // reports a delta without moving the time forward.
  EXPECT_NEAR(time.time(), 9.0 / 60.0, 1e-5);
}

TEST(FrameLoop, CallbacksAddedOrRemovedDuringAFrameTakeEffectSafely) {
  Time time;
  FrameLoop loop(time);
  Trace trace;
  // Both ids are declared before the lambda because it captures them by reference. They get their
  // values when Add returns, well before RunFrame first calls the lambda.
  FrameLoop::CallbackId late = 0, self = 0;
  self = loop.Add(FrameStage::Update, [&] {
    trace.lines.push_back("self");
    loop.Remove(self);                                // removes itself mid-call
    loop.Remove(late);                                // not called later this frame
    loop.Add(FrameStage::Draw, trace.Mark("added"));  // joins from the next frame
  });
  late = loop.Add(FrameStage::LateUpdate, trace.Mark("late"));
  loop.RunFrame();
  // "added" is missing although Draw comes after Update in this same frame, and "late" is missing
  // because it was removed before its stage began.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"self"}));
  loop.RunFrame();
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"self", "added"}));
  EXPECT_FALSE(loop.Remove(late));
}

TEST(FrameLoop, WindowedLoopMeasuresRealTimeAndSleepsToTheTargetRate) {
  double clock = 0.0;
  Time time([&] { return clock; });
  FrameLoop loop(time, FrameLoop::Mode::Windowed);
  std::vector<double> sleeps;
  // The fake sleeper has to move the clock itself, otherwise the time slept would not show up in
  // the next measured delta.
  loop.SetSleeper([&](double seconds) {
    sleeps.push_back(seconds);
    clock += seconds;
  });
  std::vector<float> deltas;
  loop.Add(FrameStage::Update, [&] {
    deltas.push_back(time.unscaledDeltaTime());
    // The delta has already been pushed, so a size of 2 means the second frame is running.
    clock += deltas.size() == 2 ? 0.05 : 0.004;  // the second frame's work overruns the budget
  });
  loop.Run(3);
  ASSERT_EQ(deltas.size(), 3u);
  EXPECT_NEAR(deltas[0], 1.0 / 60.0, 1e-6);  // first frame: one frame of the target rate
  EXPECT_NEAR(deltas[1], 1.0 / 60.0, 1e-6);  // 4 ms of work + sleep to the budget
  EXPECT_NEAR(deltas[2], 0.05, 1e-6);        // overrun: measured, no sleep
  // Three frames give two sleeps: the first and third work 4 ms and sleep about 12.7 ms, while the
  // second has used 50 ms and has nothing left to wait for. The last frame therefore sleeps too.
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_NEAR(sleeps[0], 1.0 / 60.0 - 0.004, 1e-9);
  EXPECT_NEAR(sleeps[1], 1.0 / 60.0 - 0.004, 1e-9);
}

}  // namespace
