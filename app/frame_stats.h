#pragma once
// --frame-stats: how smoothly a run went. Each frame's interval (start to start, what the player
// sees) and its work (the frame's stages, without the wait that holds the frame rate) are kept,
// and one summary line is printed at exit:
//   frame_stats frames=N interval_median_ms=M interval_p99_ms=P work_median_ms=W work_p99_ms=Q
//     over_budget=K
// (one line; K counts the intervals longer than 1/60 s plus 1 ms of timer slack). The first
// 60 frames (start-up: fonts, the splash) are left out.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <vector>

#include "engine/core/frame_loop.h"

class FrameStats {
 public:
  explicit FrameStats(engine::FrameLoop& loop);

  void Report(std::ostream& out) const;

  std::size_t sampleCount() const { return intervals_.size(); }

  // Nearest-rank percentile (0..100) of `samples`; 0 for none.
  static double Percentile(std::vector<double> samples, double percent);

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
  std::vector<double> intervals_;  // milliseconds
  std::vector<double> work_;       // milliseconds
};
