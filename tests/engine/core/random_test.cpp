/*
 * Checks the random generator's ranges, spread and replay, and the rounding helper. Most tests
 * draw many values from a fixed seed, so a failure repeats on the next run. The mapping from raw
 * bits to the unit interval is tested directly, since random draws would hardly ever hit its ends.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::Random;

struct IntRangeCase {
  int min;
  int max;
  std::set<int> expected;  // every value the range must produce, and nothing else
};

TEST(Random, WholeNumberRangesExcludeTheUpperEnd) {
  const IntRangeCase cases[] = {
      {0, 2, {0, 1}}, {-2, 1, {-2, -1, 0}}, {5, 6, {5}}, {3, 3, {3}},  // empty range gives min
      {7, 2, {7}},                                                     // reversed range gives min
      {-1, 0, {-1}},
  };
  Random random(42);
  for (const auto& c : cases) {
    std::set<int> seen;
    // With at most three possible values, 2000 draws should show each of them, so the set reveals
    // missing values as well as stray ones.
    for (int i = 0; i < 2000; ++i) seen.insert(random.Range(c.min, c.max));
    EXPECT_EQ(seen, c.expected) << "Range(" << c.min << ", " << c.max << ")";
  }
}

TEST(Random, WholeNumberRangeIsEvenlySpread) {
  Random random(7);
  int counts[4] = {};
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) ++counts[random.Range(0, 4)];
  // Each of the four values should come up about 10000 times, give or take 1000.
  for (int count : counts) EXPECT_NEAR(count, kDraws / 4, kDraws / 40);
}

TEST(Random, ExtremeWholeNumberRangeStaysInside) {
  Random random(3);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int, so computing it as max - min in
    // int would overflow.
    const int v = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(v, std::numeric_limits<int>::max());
  }
}

TEST(Random, RealRangesIncludeBothEndsAndAcceptEitherOrder) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.0f, 1.0f}, {-3.0f, 2.5f}, {2.5f, -3.0f}, {4.0f, 4.0f}, {0.0f, 1e-3f}};
  Random random(99);
  for (const auto& c : cases) {
    // The bounds are sorted here because some cases pass them reversed, such as 2.5 to -3.
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 5000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST(Random, RawDrawMappingReachesBothEndsExactly) {
  EXPECT_EQ(Random::UnitInterval(0), 0.0);
  EXPECT_EQ(Random::UnitInterval(~std::uint64_t{0}), 1.0);
  // This input has its lowest 40 bits set and still maps to exactly 0.
  EXPECT_EQ(Random::UnitInterval((std::uint64_t{1} << 40) - 1), 0.0);  // low bits are dropped
  const double half = Random::UnitInterval(std::uint64_t{1} << 63);
  EXPECT_NEAR(half, 0.5, 1e-6);
}

TEST(Random, SameSeedReplaysAndReseedRestarts) {
  auto draw = [](Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      // Whole and real draws alternate so that the replay covers both overloads sharing one
      // generator state. Whole numbers below 1000 fit a float exactly, so comparing them with ==
      // is sound.
      out.push_back(static_cast<float>(r.Range(0, 1000)));
      out.push_back(r.Range(-1.0f, 1.0f));
    }
    return out;
  };
  Random a(1234), b(1234), c(4321);
  const auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  a.Seed(1234);
  EXPECT_EQ(first, draw(a));
}

TEST(Random, SharedIsOneInstance) {
  EXPECT_EQ(&Random::Shared(), &Random::Shared());
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int expected;
  };
  // Ties go to the even side: 2.5 gives 2 but 3.5 gives 4, where adding a half and flooring would
  // turn 2.5 into 3. The value 2.5000001 is no tie and rounds up to 3.
  const Case cases[] = {
      {0.5, 0},      {1.5, 2}, {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4, 2},      {2.6, 3}, {-2.6, -3}, {-2.4, -2}, {7.0, 7},  {0.0, 0},   {1e6 + 0.5, 1000000},
      {2.5000001, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::RoundHalfEven(c.value), c.expected) << c.value;
  }
}

}  // namespace
