#include "frame_stats.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine/core/time.h"

namespace {

TEST(FrameStatsTest, PercentileIsTheNearestRank) {
  struct Case {
    std::vector<double> samples;
    double percent;
    double expected;
  };
  const std::vector<Case> cases = {
      {{}, 50, 0.0},
      {{7}, 99, 7.0},
      {{3, 1, 2}, 50, 2.0},
      {{4, 1, 3, 2}, 50, 2.0},
      {{4, 1, 3, 2}, 100, 4.0},
      {{4, 1, 3, 2}, 0, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FrameStats::Percentile(c.samples, c.percent), c.expected)
        << c.samples.size() << " samples at " << c.percent;
  }
  // 99th of 1..200: rank 198.
  std::vector<double> many;
  for (int i = 200; i >= 1; --i) many.push_back(i);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile(many, 99), 198.0);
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
