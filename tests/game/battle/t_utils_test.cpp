/*
 * Tests the clock and shuffle helpers through bounds and properties rather than exact outputs,
 * since the time differs on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "game/battle/t_utils.h"

namespace {

TEST(TUtilsTest, CurrentSecondsFollowTheWallClock) {
  using namespace std::chrono;
  double before = duration<double>(system_clock::now().time_since_epoch()).count();
  std::int32_t now = TUtils::GetCurrentSeconds();
  double after = duration<double>(system_clock::now().time_since_epoch()).count();
  // The bounds are widened to whole seconds: readings of 100.4 and 100.6 accept 100 or 101.
  EXPECT_GE(now, static_cast<std::int32_t>(std::floor(before)));
  EXPECT_LE(now, static_cast<std::int32_t>(std::ceil(after)));
}

TEST(TUtilsTest, ShuffleKeepsTheElementsAndReachesEveryOrder) {
  // A fixed seed makes the draws repeatable. With 300 fair shuffles, missing one of six orders is
  // vanishingly unlikely.
  engine::Random::Shared().Seed(3);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 300; ++i) {
    std::vector<int> list = {1, 2, 3};
    TUtils::ListRandom(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    orders.insert(list);
  }
  EXPECT_EQ(orders.size(), 6u) << "every one of the 3! orders comes up";

  // Lists with nothing to swap must come through unchanged.
  std::vector<int> empty;
  TUtils::ListRandom(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {7};
  TUtils::ListRandom(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

}  // namespace
