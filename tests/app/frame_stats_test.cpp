/*
 * Checks the frame time histogram on its own, then the statistics gathered from a running frame
 * loop. The first test feeds known samples and compares percentiles; the second runs real frames,
 * so it checks only the count and the shape of the printed line.
 */
#include "frame_stats.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine/core/time.h"

namespace {

TEST(FrameStatsTest, HistogramGivesNearestRankPercentilesToTheStep) {
  struct Case {
    std::vector<double> samples;
    double percent;
    double expected;
  };
  // Nearest rank picks a real sample: four samples at 50 percent give rank 2, so 4, 1, 3, 2 yields
  // 2. No samples give 0, negatives count as 0, and long frames are capped.
  const std::vector<Case> cases = {
      {{}, 50, 0.0},
      {{7}, 99, 7.0},
      {{3, 1, 2}, 50, 2.0},
      {{4, 1, 3, 2}, 50, 2.0},
      {{4, 1, 3, 2}, 100, 4.0},
      {{4, 1, 3, 2}, 0, 1.0},
      {{16.667, 16.671, 33.2}, 50, 16.67},
      {{1000.0, 2.0}, 100, FrameTimeHistogram::kLongestMs},
      {{-1.0, 0.004}, 100, 0.0},
  };
  for (const Case& c : cases) {
    FrameTimeHistogram h;
    for (double ms : c.samples) h.Add(ms);
    EXPECT_NEAR(h.Percentile(c.percent), c.expected, 1e-9)
        << c.samples.size() << " samples at " << c.percent;
    EXPECT_EQ(h.count(), c.samples.size());
  }
  // 99th of 1..200: rank 198.
  FrameTimeHistogram many;
  // Added from high to low, so the result cannot depend on samples arriving sorted.
  for (int i = 200; i >= 1; --i) many.Add(i);
  EXPECT_NEAR(many.Percentile(99), 198.0, 1e-9);
  EXPECT_EQ(many.CountAbove(FrameStats::kBudgetMs), 183u) << "18 to 200 are above 17.67";
}

TEST(FrameStatsTest, CountsFramesAfterTheWarmUpAndPrintsOneLine) {
  engine::Time time;
  engine::FrameLoop loop(time);
  FrameStats stats(loop);
  loop.Run(static_cast<std::int64_t>(FrameStats::kWarmUpFrames) + 25);
  EXPECT_EQ(stats.sampleCount(), 25u);
  std::ostringstream out;
  stats.Report(out);
  const std::regex line(
      "frame_stats frames=25 interval_median_ms=\\d+\\.\\d\\d interval_p99_ms=\\d+\\.\\d\\d "
      "work_median_ms=\\d+\\.\\d\\d work_p99_ms=\\d+\\.\\d\\d over_budget=\\d+\n");
  EXPECT_TRUE(std::regex_match(out.str(), line)) << out.str();
}

}  // namespace
