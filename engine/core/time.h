#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Frame time, game time and the fixed-step accumulator. The frame loop advances it once per frame;
// everything else only reads it. All durations are in seconds.
//
// Game time is real time multiplied by the time scale: pausing the game (scale 0) stops game time,
// fixed steps and game-time waits, but not real time.
class Time {
 public:
  // Monotonic seconds from an arbitrary origin. Tests inject their own to drive real time.
  using RealClock = std::function<double()>;

  static constexpr float kDefaultFixedDeltaTime = 1.0f / 50.0f;
  // The frame delta of headless runs: every frame is exactly this long, so runs replay.
  static constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;
  static constexpr int kDefaultTargetFrameRate = 60;
  // More fixed steps than this in one frame are dropped (the simulation slows down instead of
  // spiralling when a frame took very long).
  static constexpr int kDefaultMaxFixedStepsPerFrame = 8;
  // A measured frame longer than this (a stall, a breakpoint) counts as this long.
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

  // Real time from std::chrono::steady_clock.
  Time();
  explicit Time(RealClock clock);

  // Seconds of game time of this frame (scaled). Inside a fixed step it is the fixed step instead.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Seconds of real time of this frame, not scaled (still the fixed 1/60 s in headless runs).
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Negative scales count as 0.
  void SetTimeScale(float scale);

  // Seconds of game time since the first frame, at the start of this frame.
  double time() const { return time_; }
  // Seconds of unscaled frame time since the first frame.
  double unscaledTime() const { return unscaledTime_; }
  // Seconds of real time from the creation of this object to the start of this frame (the clock's
  // reading, also in headless runs).
  double realtimeSinceStartup() const { return realtimeAtFrame_; }
  // The clock now, without waiting for the next frame.
  double RealNow() const;
  // Real time as real-time waits count it: RealNow(), or, while real time follows the frames,
  // the sum of the unscaled frame times so far (this frame's included). Headless frame loops turn
  // that on, so that a headless run replays its real-time waits on the same frames however fast
  // the machine is.
  double WaitRealNow() const { return realTimeFollowsFrames_ ? framesRealTime_ : RealNow(); }
  bool realTimeFollowsFrames() const { return realTimeFollowsFrames_; }
  void SetRealTimeFollowsFrames(bool follow) { realTimeFollowsFrames_ = follow; }
  // Frames begun so far; 0 before the first frame, 1 during the first.
  std::int64_t frameCount() const { return frameCount_; }

  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Values <= 0 are ignored.
  void SetFixedDeltaTime(float seconds);
  int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int steps);
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);
  // Game time not yet consumed by fixed steps; always below one fixed step after TakeFixedSteps.
  double fixedAccumulator() const { return accumulator_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Frames per second the windowed loop paces to; 0 or less means as fast as possible.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond);

  // Starts the next frame with `unscaledSeconds` of frame time (clamped to 0..maximumDeltaTime):
  // advances the frame count, game time and the fixed-step accumulator, and reads the clock.
  void BeginFrame(double unscaledSeconds);
  // How many fixed steps this frame runs, removing their time from the accumulator. At most
  // maxFixedStepsPerFrame; the time of further steps is dropped.
  int TakeFixedSteps();
  void SetInFixedStep(bool inFixedStep) { inFixedStep_ = inFixedStep; }

  // Back to the state before the first frame (scale 1, settings kept, clock origin reset).
  void Reset();

  // The process-wide time the game reads; the launcher installs the frame loop's.
  static Time& Shared();
  static void InstallShared(Time* time);

 private:
  RealClock clock_;
  double origin_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtimeAtFrame_ = 0.0;
  double framesRealTime_ = 0.0;  // unscaled frame times summed, this frame's included
  bool realTimeFollowsFrames_ = false;
  std::int64_t frameCount_ = 0;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  int maxFixedSteps_ = kDefaultMaxFixedStepsPerFrame;
  float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
  double accumulator_ = 0.0;
  bool inFixedStep_ = false;
  int targetFrameRate_ = kDefaultTargetFrameRate;
};

}  // namespace engine
