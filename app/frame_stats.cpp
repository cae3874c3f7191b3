/*
 * Times frames through two callbacks on the frame loop and sums the run up in one line. The start
 * callback records the gap since the previous start and opens the frame; the end callback closes
 * it and records the time since that start. Both feed fixed-step histograms, from which Report
 * takes medians, 99th percentiles and the over-budget count.
 */
#include "frame_stats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iomanip>

namespace {

constexpr std::size_t kBins =
    static_cast<std::size_t>(FrameTimeHistogram::kLongestMs / FrameTimeHistogram::kStepMs) + 1;

std::size_t BinOf(double ms) {
  // Written as a negated test so that NaN lands in bin 0 along with zero and negative times.
  if (!(ms > 0.0)) return 0;
  const double bin = std::round(ms / FrameTimeHistogram::kStepMs);
  // Clamped before the cast, since converting an out-of-range double is undefined: 16.67 ms gives
  // bin 1667, 300 ms the last bin, 25000.
  return bin >= static_cast<double>(kBins - 1) ? kBins - 1 : static_cast<std::size_t>(bin);
}

}  // namespace

FrameTimeHistogram::FrameTimeHistogram() : bins_(kBins, 0) {}

void FrameTimeHistogram::Add(double ms) {
  ++bins_[BinOf(ms)];
  ++count_;
}

double FrameTimeHistogram::Percentile(double percent) const {
  if (count_ == 0) return 0.0;
  const double rank =
      std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
  // Of 4 samples, 50 percent asks for the 2nd smallest and 99 percent for the 4th; 0 percent is
  // raised to the 1st.
  const std::size_t wanted = rank < 1.0 ? 1 : static_cast<std::size_t>(rank);
  std::size_t seen = 0;
  for (std::size_t i = 0; i < bins_.size(); ++i) {
    seen += bins_[i];
    if (seen >= wanted) return static_cast<double>(i) * kStepMs;
  }
  return kLongestMs;
}

std::size_t FrameTimeHistogram::CountAbove(double ms) const {
  std::size_t above = 0;
  // The bin that ms falls in is left out whole: 17.667 ms is bin 1767, so counting starts at 1768.
  for (std::size_t i = BinOf(ms) + 1; i < bins_.size(); ++i) above += bins_[i];
  return above;
}

FrameStats::FrameStats(engine::FrameLoop& loop) {
  // Both callbacks hold this, so the object must stay in place for as long as the loop runs them.
  loop.Add(engine::FrameStage::Input, INT_MIN, [this] { FrameStarted(); });
  loop.Add(engine::FrameStage::EndOfFrame, INT_MAX, [this] { FrameEnded(); });
}

void FrameStats::FrameStarted() {
  const Clock::time_point now = Clock::now();
  // The 61st start records the first interval, so a run of 100 frames yields 40.
  if (++framesStarted_ > kWarmUpFrames) {
    intervals_.Add(std::chrono::duration<double, std::milli>(now - lastFrameStart_).count());
  }
  lastFrameStart_ = now;
  frameStart_ = now;
  frameOpen_ = true;
}

void FrameStats::FrameEnded() {
  if (!frameOpen_) return;
  frameOpen_ = false;
  // The work of a frame is kept with its interval: both start counting after the warm-up.
  if (work_.count() < intervals_.count()) {
    work_.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
  }
}

void FrameStats::Report(std::ostream& out) const {
  // Fixed notation and precision stick to a stream, so the caller's settings are put back
  // afterwards.
  const auto flags = out.flags();
  const auto precision = out.precision();
  out << std::fixed << std::setprecision(2) << "frame_stats frames=" << intervals_.count()
      << " interval_median_ms=" << intervals_.Percentile(50)
      << " interval_p99_ms=" << intervals_.Percentile(99)
      << " work_median_ms=" << work_.Percentile(50) << " work_p99_ms=" << work_.Percentile(99)
      << " over_budget=" << intervals_.CountAbove(kBudgetMs) << "\n";
  out.flags(flags);
  out.precision(precision);
}
