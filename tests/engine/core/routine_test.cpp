/*
 * Drives coroutine routines through a frame loop and checks in which frame, and at which point of
 * it, they resume. Starting a routine runs it at once up to its first wait; after that the
 * scheduler, attached to the loop, resumes it when the wait is over. Many tests log labels with
 * the frame number into a shared trace and compare the whole sequence, so both order and timing
 * are pinned down. Others count steps or destroyed locals to follow a routine's lifetime through
 * stopping, failing and scheduler destruction.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace {

using engine::EndOfFrame;
using engine::FrameLoop;
using engine::FrameStage;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineScheduler;
using engine::Time;
using engine::WaitForRealSeconds;
using engine::WaitForSeconds;

// A headless loop with a scheduler attached and an injectable real clock.
struct Routines : ::testing::Test {
  // Member order matters: the clock is initialised before the Time whose callback reads it, and
  // the loop and the scheduler are both built from that Time.
  double clock = 0.0;
  Time time{[this] { return clock; }};
  FrameLoop loop{time};
  RoutineScheduler scheduler{time};
  std::vector<std::string> trace;

  // Without this the loop would advance frames but resume no routine.
  Routines() { scheduler.Attach(loop); }

  // Logs "<label>@<frame>" into the trace.
  void Mark(const std::string& label) {
    // Frame 0 marks work done before the loop has run its first frame.
    trace.push_back(label + "@" + std::to_string(time.frameCount()));
  }
};

// Counts its own destruction, to see a coroutine frame being freed.
struct DestroyFlag {
  int* count;
  explicit DestroyFlag(int* c) : count(c) {}
  // A copy would add a second count for the same coroutine frame.
  DestroyFlag(const DestroyFlag&) = delete;
  ~DestroyFlag() { ++*count; }
};

TEST_F(Routines, FirstStepRunsAtStartThenOneStepPerFrameAtTheRoutinesStage) {
  // The fixture comes in as a parameter, not a capture: parameters are stored in the coroutine
  // frame, while captures stay in the lambda object and are valid only as long as that object
  // lives.
  auto routine = [](Routines& f) -> Routine {
    for (int i = 0; i < 3; ++i) {
      f.Mark("step" + std::to_string(i));
      co_await NextFrame{};
    }
    f.Mark("done");
  };
  loop.Add(FrameStage::Update, [&] { Mark("update"); });
  loop.Add(FrameStage::LateUpdate, [&] { Mark("late"); });
  const RoutineHandle handle = scheduler.Start(routine(*this));
  EXPECT_TRUE(scheduler.IsRunning(handle));
  loop.Run(4);
  // step0 carries frame 0 because Start runs it before the loop does. From frame 1 on, a NextFrame
  // wait resumes after the Update callbacks and before the LateUpdate ones. The third wait ends in
  // frame 3, so frame 4 shows the callbacks alone.
  const std::vector<std::string> expected = {"step0@0",  "update@1", "step1@1",  "late@1",
                                             "update@2", "step2@2",  "late@2",   "update@3",
                                             "done@3",   "late@3",   "update@4", "late@4"};
  EXPECT_EQ(trace, expected);
  EXPECT_FALSE(scheduler.IsRunning(handle));
  EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterDrawingOncePerFrame) {
  auto routine = [](Routines& f) -> Routine {
    for (int i = 0; i < 2; ++i) {
      co_await EndOfFrame{};
      f.Mark("eof");
    }
  };
  loop.Add(FrameStage::Update, [&] {
    Mark("update");
    // Started in the middle of frame 1, with that frame's end still ahead, so the first wait ends
    // in frame 1. The second wait, begun during that pass, must hold until frame 2.
    if (time.frameCount() == 1) scheduler.Start(routine(*this));
  });
  loop.Add(FrameStage::Draw, [&] { Mark("draw"); });
  loop.Run(3);
  const std::vector<std::string> expected = {"update@1", "draw@1", "eof@1",    "update@2",
                                             "draw@2",   "eof@2",  "update@3", "draw@3"};
  EXPECT_EQ(trace, expected);
}

TEST_F(Routines, ARoutineStartedDuringAPassWaitsForTheNextOne) {
  // Started from an end-of-frame step, a routine that waits for the end of the frame waits for
  // the next frame's end, not for the pass already running.
  auto inner = [](Routines& f) -> Routine {
    f.Mark("inner-start");
    co_await EndOfFrame{};
    f.Mark("inner-eof");
  };
  auto outer = [&](Routines& f) -> Routine {
    co_await EndOfFrame{};
    f.Mark("outer-eof");
    // Start runs inner up to its wait inside this very step, so inner-start is logged in frame 1
    // while the end-of-frame pass is still going on.
    f.scheduler.Start(inner(f));
  };
  scheduler.Start(outer(*this));
  loop.Run(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-eof@1", "inner-start@1", "inner-eof@2"}));
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsTheClock) {
  auto game = [](Routines& f) -> Routine {
    co_await WaitForSeconds{0.5f};
    f.Mark("game");
  };
  auto real = [](Routines& f) -> Routine {
    co_await WaitForRealSeconds{0.5f};
    f.Mark("real");
  };
  loop.Add(FrameStage::Input, [&] { clock += 1.0 / 60.0; });  // real time runs at 60 fps
  loop.RunFrame();                                            // frame 1: game time starts at 0
  time.SetTimeScale(0.5f);
  scheduler.Start(game(*this));
  scheduler.Start(real(*this));
  // Both routines start in frame 1, which is why they resume in frames 1 + 30 = 31 and 1 + 60 =
  // 61. Running 120 frames leaves room for both.
  loop.Run(120);
  // 0.5 s of real time is 30 frames; 0.5 s of game time at half speed is 60 frames.
  EXPECT_EQ(trace, (std::vector<std::string>{"real@31", "game@61"}));
}

// A repeating timed routine (arena placement every 0.1 s, supply planes every 7 s) fires on a
// steady beat: each wait counts from the frame the previous one ended in, game waits follow the
// time scale, real waits ignore it. Headless frames are 1/60 s; the real clock keeps pace.
TEST_F(Routines, RepeatingWaitsFireOnTheExpectedFrames) {
  struct Case {
    const char* what;
    bool realTime;
    float period;
    float scale;
    int frames;
    int expectedCount;
    std::int64_t expectedFirst;  // frame of the first resumption
    std::int64_t expectedLast;   // frame of the last resumption
  };
  // Game time is 0 in frame 1, so frame n stands at (n - 1) / 60 s at normal speed. 0.1 s is 6
  // frames: game waits end in frames 7, 13, ... 61, ten in all. Half speed doubles the gap to 12
  // frames (13 to 61, five times) and double speed halves it to 3 (4 to 61, twenty times). Real
  // waits count from the start, giving 6, 12, ... 60.
  const Case cases[] = {
      {"0.1 s game time", false, 0.1f, 1.0f, 61, 10, 7, 61},
      {"0.1 s at half speed", false, 0.1f, 0.5f, 61, 5, 13, 61},
      {"0.1 s at double speed", false, 0.1f, 2.0f, 61, 20, 4, 61},
      {"0.25 s game time", false, 0.25f, 1.0f, 61, 4, 16, 61},
      {"7 s game time", false, 7.0f, 1.0f, 60 * 14 + 1, 2, 421, 841},
      {"paused game time", false, 0.1f, 0.0f, 61, 0, 0, 0},
      {"0.1 s real time", true, 0.1f, 1.0f, 61, 10, 6, 60},
      {"0.1 s real time while paused", true, 0.1f, 0.0f, 61, 10, 6, 60},
      {"0.1 s real time at half speed", true, 0.1f, 0.5f, 61, 10, 6, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double realClock = 0.0;
    Time caseTime([&] { return realClock; });
    FrameLoop caseLoop(caseTime);
    RoutineScheduler caseScheduler(caseTime);
    caseScheduler.Attach(caseLoop);
    caseLoop.Add(FrameStage::Input, [&] { realClock += 1.0 / 60.0; });
    caseTime.SetTimeScale(c.scale);

    std::vector<std::int64_t> fired;
    auto repeat = [](const Case& k, Time& t, std::vector<std::int64_t>& out) -> Routine {
      // This loop has no end of its own; the suspended coroutine is freed with caseScheduler when
      // the iteration ends.
      for (;;) {
        if (k.realTime) {
          co_await WaitForRealSeconds{k.period};
        } else {
          co_await WaitForSeconds{k.period};
        }
        out.push_back(t.frameCount());
      }
    };
    caseScheduler.Start(repeat(c, caseTime, fired));
    caseLoop.Run(c.frames);

    ASSERT_EQ(static_cast<int>(fired.size()), c.expectedCount);
    // The paused case expects no resumptions, and front() or back() on an empty vector is
    // undefined.
    if (fired.empty()) continue;
    EXPECT_EQ(fired.front(), c.expectedFirst);
    EXPECT_EQ(fired.back(), c.expectedLast);
    for (std::size_t i = 1; i < fired.size(); ++i) {
      // The gap between resumptions must equal the first wait. A game wait first ends one frame
      // later than its length, as frame 1 adds no game time: 7 - 1 = 6. A real wait needs no
      // correction.
      EXPECT_EQ(fired[i] - fired[i - 1], fired[0] - (c.realTime ? 0 : 1)) << "beat " << i;
    }
  }
}

// Headless runs must replay: there a real-time wait counts the fixed frames, whatever the wall
// clock does meanwhile. Windowed runs count the clock itself.
TEST(RoutineRealTime, HeadlessRunsCountFramesWindowedRunsTheClock) {
  struct Case {
    const char* what;
    FrameLoop::Mode mode;
    double clockStepPerFrame;  // wall-clock seconds that pass in each frame's work
    std::int64_t expectedFrame;
  };
  // The wait begins after frame 1. Headless, 0.5 s is 30 frames of 1/60 s, hence frame 31 for each
  // clock speed. Windowed, it takes 0.5 / 0.1 = 5 frames or 0.5 / 0.25 = 2 frames, hence frames 6
  // and 3.
  const Case cases[] = {
      {"headless, frozen clock", FrameLoop::Mode::Headless, 0.0, 31},
      {"headless, slow machine", FrameLoop::Mode::Headless, 10.0, 31},
      {"headless, fast machine", FrameLoop::Mode::Headless, 1e-4, 31},
      {"windowed, 0.1 s frames", FrameLoop::Mode::Windowed, 0.1, 6},
      {"windowed, 0.25 s frames", FrameLoop::Mode::Windowed, 0.25, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double clock = 0.0;
    Time time([&] { return clock; });
    FrameLoop loop(time, c.mode);
    loop.SetSleeper([](double) {});  // frames overrun their budget anyway
    RoutineScheduler scheduler(time);
    scheduler.Attach(loop);
    loop.Add(FrameStage::Update, [&] { clock += c.clockStepPerFrame; });

    // Zero means the wait has not ended; no case expects it, so a routine that never resumes fails
    // the check.
    std::int64_t firedAt = 0;
    auto wait = [](Time& t, std::int64_t& out) -> Routine {
      co_await WaitForRealSeconds{0.5f};
      out = t.frameCount();
    };
    loop.RunFrame();
    scheduler.Start(wait(time, firedAt));
    loop.Run(40);
    EXPECT_EQ(firedAt, c.expectedFrame);
    EXPECT_EQ(time.realTimeFollowsFrames(), c.mode == FrameLoop::Mode::Headless);
  }
}

TEST_F(Routines, PausedGameTimeHoldsGameWaitsButNotFrameWaits) {
  int frames = 0, timed = 0;
  auto perFrame = [](int& n) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++n;
    }
  };
  auto perSecond = [](int& n) -> Routine {
    co_await WaitForSeconds{0.1f};
    ++n;
  };
  scheduler.Start(perFrame(frames));
  scheduler.Start(perSecond(timed));
  // Set before the first frame, so the timed wait gains no game time at all during the next 30
  // frames.
  time.SetTimeScale(0.0f);
  loop.Run(30);
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(timed, 0);
  time.SetTimeScale(1.0f);
  // 0.1 s needs 6 frames at normal speed; 8 leaves a little slack, and the routine ends after one
  // resumption, so the extra frames can't raise the count.
  loop.Run(8);
  EXPECT_EQ(timed, 1);
}

TEST_F(Routines, ZeroSecondWaitsStillGiveUpTheFrame) {
  int steps = 0;
  auto routine = [](int& n) -> Routine {
    for (;;) {
      ++n;
      // The wait is due the moment it is made. If the scheduler resumed it within the same pass,
      // this endless loop would never let the frame finish.
      co_await WaitForSeconds{0.0f};
    }
  };
  loop.Add(FrameStage::Update, [&] {
    if (time.frameCount() == 1) scheduler.Start(routine(steps));
  });
  loop.Run(5);
  EXPECT_EQ(steps, 5);  // started in frame 1, then once in each of frames 2..5
}

TEST_F(Routines, StoppedRoutineIsDestroyedWhileSuspendedAndNeverResumed) {
  int destroyed = 0, resumed = 0;
  auto routine = [](int* d, int& r) -> Routine {
    DestroyFlag flag(d);
    co_await WaitForSeconds{10.0f};
    ++r;
  };
  const RoutineHandle handle = scheduler.Start(routine(&destroyed, resumed));
  loop.Run(2);
  // Stop reports whether it ended something: true for the live routine, false when the same handle
  // is used again below.
  EXPECT_TRUE(scheduler.Stop(handle));
  EXPECT_EQ(destroyed, 1);  // locals freed at once
  EXPECT_FALSE(scheduler.Stop(handle));
  // 700 frames are about 11.7 s of game time, past the 10 s wait, so a routine that was still
  // pending would have shown up in resumed.
  loop.Run(700);
  EXPECT_EQ(resumed, 0);
}

TEST_F(Routines, StopAllForAnOwnerLeavesOtherOwnersRunning) {
  int ownerA = 0, ownerB = 0;
  int destroyed = 0, stepsB = 0;
  auto routine = [](int* d, int* steps) -> Routine {
    DestroyFlag flag(d);
    for (;;) {
      co_await NextFrame{};
      if (steps) ++*steps;
    }
  };
  // An owner is just an address used as a key; the two ints serve as distinct addresses and their
  // values don't matter.
  scheduler.Start(routine(&destroyed, nullptr), &ownerA);
  scheduler.Start(routine(&destroyed, nullptr), &ownerA);
  scheduler.Start(routine(&destroyed, &stepsB), &ownerB);
  EXPECT_EQ(scheduler.CountFor(&ownerA), 2u);
  loop.Run(1);
  EXPECT_EQ(scheduler.StopAll(&ownerA), 2);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(scheduler.CountFor(&ownerA), 0u);
  loop.Run(3);
  // One frame before StopAll and three after it: the other owner's routine missed none.
  EXPECT_EQ(stepsB, 4);
  EXPECT_EQ(scheduler.runningCount(), 1u);
}

TEST_F(Routines, RoutinesMayStartAndStopOthersAndThemselvesWhileRunning) {
  int destroyed = 0;
  RoutineHandle victim, selfHandle;
  auto victimRoutine = [](Routines& f, int* d) -> Routine {
    DestroyFlag flag(d);
    for (;;) {
      f.Mark("victim");
      co_await NextFrame{};
    }
  };
  auto spawned = [](Routines& f) -> Routine {
    f.Mark("spawned");
    co_await NextFrame{};
    f.Mark("spawned-again");
  };
  auto controller = [&](Routines& f) -> Routine {
    // Waiting a frame first lets the outer Start return and fill selfHandle, which is captured by
    // reference and read further down.
    co_await NextFrame{};
    f.scheduler.Start(spawned(f));  // runs its first step right here
    f.Mark("after-spawn");
    f.scheduler.Stop(victim);  // suspended: destroyed at once
    f.Mark(destroyed == 1 ? "victim-gone" : "victim-alive");
    // A routine can't be destroyed while its own code is executing, so the stop takes effect at
    // the next co_await: "self-stopped" is still logged, "never" is not.
    f.scheduler.Stop(selfHandle);  // running: ends at its next wait
    f.Mark("self-stopped");
    co_await NextFrame{};
    f.Mark("never");
  };
  // Started before the controller, so its frame 1 step is logged before the controller stops it.
  victim = scheduler.Start(victimRoutine(*this, &destroyed));
  selfHandle = scheduler.Start(controller(*this));
  loop.Run(3);
  const std::vector<std::string> expected = {"victim@0",       "victim@1",      "spawned@1",
                                             "after-spawn@1",  "victim-gone@1", "self-stopped@1",
                                             "spawned-again@2"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST_F(Routines, DestroyingTheSchedulerFreesSuspendedRoutines) {
  int destroyed = 0;
  auto routine = [](int* d) -> Routine {
    DestroyFlag flag(d);
    co_await WaitForSeconds{100.0f};
  };
  {
    // This scheduler is attached to no loop. Start alone runs each body up to its wait, so both
    // flags exist by the time the scheduler is destroyed.
    RoutineScheduler local(time);
    local.Start(routine(&destroyed));
    local.Start(routine(&destroyed));
  }
  EXPECT_EQ(destroyed, 2);
  // A routine that is never started is freed with its Routine object.
  { Routine unstarted = routine(&destroyed); }
  EXPECT_EQ(destroyed, 2);  // never started: its body (and the flag) never ran
}

TEST_F(Routines, AwaitingAChildRoutineContinuesWhenItEnds) {
  auto child = [](Routines& f) -> Routine {
    f.Mark("child-a");
    co_await NextFrame{};
    f.Mark("child-b");
  };
  auto instant = [](Routines& f) -> Routine {
    f.Mark("instant");
    co_return;
  };
  auto parent = [&](Routines& f) -> Routine {
    // A child that finishes without waiting costs no frame: parent-1 is logged in frame 0, still
    // inside Start.
    co_await instant(f);
    f.Mark("parent-1");
    co_await child(f);
    f.Mark("parent-2");
  };
  int owner = 0;
  scheduler.Start(parent(*this), &owner);
  // Counts the parent and the child it is waiting for; the instant child has already ended and is
  // gone.
  EXPECT_EQ(scheduler.CountFor(&owner), 2u);  // the child runs under the parent's owner
  loop.Run(2);
  // The parent goes on in the same frame in which its child ends, so child-b and parent-2 share
  // frame 1.
  const std::vector<std::string> expected = {"instant@0", "parent-1@0", "child-a@0", "child-b@1",
                                             "parent-2@1"};
  EXPECT_EQ(trace, expected);
}

TEST_F(Routines, ExceptionsEndTheRoutineAndReachTheCaller) {
  auto failing = [](bool atStart) -> Routine {
    if (atStart) throw std::runtime_error("at start");
    co_await NextFrame{};
    throw std::runtime_error("later");
  };
  // The first step runs inside Start, so its exception comes out of Start. One thrown after a wait
  // comes out of the RunFrame that resumed the routine.
  EXPECT_THROW(scheduler.Start(failing(true)), std::runtime_error);
  scheduler.Start(failing(false));
  EXPECT_THROW(loop.RunFrame(), std::runtime_error);
  // Neither failed routine may stay behind as a running entry.
  EXPECT_EQ(scheduler.runningCount(), 0u);
}

}  // namespace
