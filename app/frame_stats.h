#pragma once
// --frame-stats: how smoothly a run went. Each frame's interval (start to start, what the player
// sees) and its work (the frame's stages, without the wait that holds the frame rate) are
// counted, and one summary line is printed at exit:
//   frame_stats frames=N interval_median_ms=M interval_p99_ms=P work_median_ms=W work_p99_ms=Q
//     over_budget=K
// (one line; K counts the intervals longer than 1/60 s plus 1 ms of timer slack). The first
// 60 frames (start-up: fonts, the splash) are left out. Times are counted in 0.01 ms steps up to
// 250 ms (longer ones count as 250 ms), so a run of any length keeps the same small memory.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/core/frame_loop.h"

// Frame times counted in fixed steps.
class FrameTimeHistogram {
 public:
  static constexpr double kStepMs = 0.01;
  static constexpr double kLongestMs = 250.0;

  FrameTimeHistogram();
  void Add(double ms);
  std::size_t count() const { return count_; }
  // Nearest-rank percentile (0..100), to the step; 0 when nothing was counted.
  double Percentile(double percent) const;
  // How many times were above `ms`.
  std::size_t CountAbove(double ms) const;

 private:
  std::vector<std::uint32_t> bins_;
  std::size_t count_ = 0;
};

class FrameStats {
 public:
  explicit FrameStats(engine::FrameLoop& loop);

  void Report(std::ostream& out) const;

  std::size_t sampleCount() const { return intervals_.count(); }

  static constexpr double kBudgetMs = 1000.0 / 60.0 + 1.0;
  static constexpr std::size_t kWarmUpFrames = 60;

 private:
  using Clock = std::chrono::steady_clock;
  void FrameStarted();
  void FrameEnded();

  Clock::time_point frameStart_{};
  Clock::time_point lastFrameStart_{};
  std::size_t framesStarted_ = 0;
  bool frameOpen_ = false;
  FrameTimeHistogram intervals_;
  FrameTimeHistogram work_;
};
