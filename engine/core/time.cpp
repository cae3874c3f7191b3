/*
 * Turns one frame length per BeginFrame call into game time, unscaled time and an accumulator,
 * which TakeFixedSteps then spends in whole fixed steps, so BeginFrame comes first in a frame.
 * Real time is separate: it is read from a replaceable clock and measured from origin_.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace engine {
namespace {

Time*& InstalledShared() {
  static Time* time = nullptr;
  return time;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Time::Time() : Time(RealClock(SteadySeconds)) {}

Time::Time(RealClock clock) : clock_(clock ? std::move(clock) : RealClock(SteadySeconds)) {
  origin_ = clock_();
}

void Time::SetTimeScale(float scale) {
  // With 0 as the first argument, a NaN scale also ends up as 0.
  timeScale_ = std::max(0.0f, scale);
}

double Time::RealNow() const {
  return clock_() - origin_;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (seconds > 0.0f) fixedDeltaTime_ = seconds;
}

void Time::SetMaxFixedStepsPerFrame(int steps) {
  maxFixedSteps_ = std::max(1, steps);
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f) maximumDeltaTime_ = seconds;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond;
}

void Time::BeginFrame(double unscaledSeconds) {
  // With the default maximum, a 2 s stall counts as 1/3 s; at scale 0.5 its game delta is 1/6 s.
  const double frame = std::clamp(unscaledSeconds, 0.0, static_cast<double>(maximumDeltaTime_));
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(frame);
  deltaTime_ = static_cast<float>(frame * timeScale_);
  // Game time is the sum of this frame's and earlier frames' deltas: a routine waiting for
  // t seconds sees exactly the deltas the systems saw.
  if (frameCount_ > 1) {
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
  }
  // Unlike time_, this includes the first frame's delta, so fixed steps can already run while game
  // time is still 0.
  accumulator_ += deltaTime_;
  framesRealTime_ += frame;
  realtimeAtFrame_ = RealNow();
}

int Time::TakeFixedSteps() {
  // A hair of tolerance so that 0.02 s frames against a 0.02 s step never lose a step to rounding.
  const double step = fixedDeltaTime_;
  const double epsilon = step * 1e-6;
  int steps = 0;
  while (accumulator_ + epsilon >= step && steps < maxFixedSteps_) {
    accumulator_ -= step;
    ++steps;
  }
  if (steps == maxFixedSteps_ && accumulator_ + epsilon >= step) {
    // Drops whole steps beyond the cap but keeps the fraction: 0.333 s at a 0.02 s step runs 8
    // steps, leaving 0.173, which becomes 0.013.
    accumulator_ = std::fmod(accumulator_, step);
  }
  // The tolerance can let a step take slightly more than was there, leaving a tiny negative rest.
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

void Time::Reset() {
  origin_ = clock_();
  deltaTime_ = 0.0f;
  unscaledDeltaTime_ = 0.0f;
  timeScale_ = 1.0f;
  time_ = 0.0;
  unscaledTime_ = 0.0;
  realtimeAtFrame_ = 0.0;
  framesRealTime_ = 0.0;
  frameCount_ = 0;
  accumulator_ = 0.0;
  inFixedStep_ = false;
}

Time& Time::Shared() {
  if (InstalledShared() != nullptr) return *InstalledShared();
  static Time fallback;
  return fallback;
}

// Keeps only the pointer, so `time` must outlive its use; null brings back the fallback.
void Time::InstallShared(Time* time) {
  InstalledShared() = time;
}

}  // namespace engine
