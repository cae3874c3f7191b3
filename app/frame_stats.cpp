#include "frame_stats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iomanip>

FrameStats::FrameStats(engine::FrameLoop& loop) {
  intervals_.reserve(1 << 16);
  work_.reserve(1 << 16);
  loop.Add(engine::FrameStage::Input, INT_MIN, [this] { FrameStarted(); });
  loop.Add(engine::FrameStage::EndOfFrame, INT_MAX, [this] { FrameEnded(); });
}

void FrameStats::FrameStarted() {
  const Clock::time_point now = Clock::now();
  if (++framesStarted_ > kWarmUpFrames) {
    intervals_.push_back(std::chrono::duration<double, std::milli>(now - lastFrameStart_).count());
  }
  lastFrameStart_ = now;
  frameStart_ = now;
  frameOpen_ = true;
}

void FrameStats::FrameEnded() {
  if (!frameOpen_) return;
  frameOpen_ = false;
  // The work of a frame is kept with its interval: both start counting after the warm-up.
  if (work_.size() < intervals_.size()) {
    work_.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
  }
}

double FrameStats::Percentile(std::vector<double> samples, double percent) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 *
                                static_cast<double>(samples.size()));
  const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

void FrameStats::Report(std::ostream& out) const {
  const auto over = std::count_if(intervals_.begin(), intervals_.end(),
                                  [](double ms) { return ms > kBudgetMs; });
  const auto flags = out.flags();
  const auto precision = out.precision();
  out << std::fixed << std::setprecision(2) << "frame_stats frames=" << intervals_.size()
      << " interval_median_ms=" << Percentile(intervals_, 50)
      << " interval_p99_ms=" << Percentile(intervals_, 99)
      << " work_median_ms=" << Percentile(work_, 50) << " work_p99_ms=" << Percentile(work_, 99)
      << " over_budget=" << over << "\n";
  out.flags(flags);
  out.precision(precision);
}
