// Counts heap allocations while tweens run, to hold the pool to its promise: once warmed up,
// starting and running tweens allocates nothing.
#include <gtest/gtest.h>

#include "common/allocation_counter.h"
#include "engine/anim/tween_manager.h"

namespace {

using engine::TweenManager;
using engine::Vector2;

// One round of a busy frame's worth of tweens: every kind, with completion callbacks.
void RunRound(TweenManager& tweens, Vector2 (&pos)[4], float (&alpha)[4], int& completions) {
  for (int i = 0; i < 4; ++i) {
    tweens.Move(&pos[i], {5, 5}, 0.25f).OnComplete([&completions] { ++completions; });
    tweens.Fade(&alpha[i], 0.0f, 0.2f);
    tweens.Value(0.0f, 20.0f, 0.3f, [&alpha, i](float v) { alpha[i] = v; })
        .OnComplete([&completions] { ++completions; });
  }
  tweens.ShakeRotation(&alpha[0], 0.1f, 1.0f, 5, 90.0f, true);
  for (int frame = 0; frame < 30; ++frame) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
}

TEST(TweenPool, SlotsAreReusedAndTheSteadyStateAllocatesNothing) {
  TweenManager tweens(4);
  Vector2 pos[4];
  float alpha[4] = {1, 1, 1, 1};
  int completions = 0;

  RunRound(tweens, pos, alpha, completions);  // warm-up grows the pool
  ASSERT_EQ(tweens.activeCount(), 0u);
  const std::size_t warmed = tweens.poolSize();
  EXPECT_EQ(warmed, 13u);  // the most tweens alive at once

  test_support::StartCountingAllocations();
  for (int round = 0; round < 5; ++round) {
    for (auto& p : pos) p = {0, 0};
    RunRound(tweens, pos, alpha, completions);
  }
  const long allocations = test_support::StopCountingAllocations();

  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(tweens.poolSize(), warmed);
  EXPECT_EQ(completions, 6 * 8);
  EXPECT_EQ(pos[3], (Vector2{5, 5}));
}

}  // namespace
