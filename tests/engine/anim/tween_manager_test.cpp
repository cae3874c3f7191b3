/*
 * Steps a TweenManager by hand, mostly in fixed 1/60 s frames, and checks what its tweens write to
 * local variables. Tests start tweens through calls that return a chainable handle, call Update
 * with a game delta and a real delta, then read back the targets, the callback counts and
 * activeCount. Targets are passed by address or captured by reference, so these locals must
 * outlive every update that writes to them. One shake test builds a ShakeCurve directly, without a
 * manager, to check its points.
 */
#include "engine/anim/tween_manager.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/shake_curve.h"
#include "engine/core/random.h"

namespace {

using engine::Ease;
using engine::TweenManager;
using engine::TweenTime;
using engine::Vector2;

// 1/60 has no exact binary form, so the exact frame counts expected below also require that
// accumulated rounding does not shift a completion by a frame.
constexpr float kFrame = 1.0f / 60.0f;

TEST(TweenClock, CompletesAfterItsDurationOnItsOwnClock) {
  struct Case {
    const char* name;
    TweenTime time;
    float timeScale;  // game delta = real delta * scale
    // For game time this is the duration over the scaled step: at half speed each frame adds 1/120
    // s, so 1 s takes 120 frames. Real time ignores the scale and stays at 60.
    int expectedFrames;
  };
  const Case cases[] = {
      {"game time, normal speed", TweenTime::Game, 1.0f, 60},
      {"game time, half speed", TweenTime::Game, 0.5f, 120},
      {"game time, double speed", TweenTime::Game, 2.0f, 30},
      {"real time ignores a paused game", TweenTime::Real, 0.0f, 60},
      {"real time ignores slow motion", TweenTime::Real, 0.25f, 60},
  };
  for (const Case& c : cases) {
    TweenManager tweens;
    Vector2 pos{0, 0};
    int completions = 0;
    Vector2 atCompletion;
    tweens.Move(&pos, {10, -4}, 1.0f).SetTime(c.time).OnComplete([&] {
      ++completions;
      // Copies the position inside the callback, which shows that the end value is written before
      // completion is reported.
      atCompletion = pos;
    });
    int frames = 0;
    // The frame cap turns a tween that never completes into a failed count instead of a hang.
    while (completions == 0 && frames < 1000) {
      tweens.Update(kFrame * c.timeScale, kFrame);
      ++frames;
      if (completions == 0) {
        EXPECT_NE(pos, (Vector2{10, -4})) << c.name << " frame " << frames;
      }
    }
    EXPECT_EQ(frames, c.expectedFrames) << c.name;
    EXPECT_EQ(atCompletion, (Vector2{10, -4})) << c.name;  // the end value lands exactly
    // Further updates must neither repeat the completion nor keep the tween active.
    for (int i = 0; i < 10; ++i) tweens.Update(kFrame, kFrame);
    EXPECT_EQ(completions, 1) << c.name;
    EXPECT_EQ(tweens.activeCount(), 0u) << c.name;
  }
}

TEST(TweenValue, UpdateCallbackSeesEveryStepThenCompletionFollows) {
  TweenManager tweens;
  std::vector<std::string> log;
  std::vector<float> values;
  tweens
      .Value(0.0f, 20.0f, 1.0f,
             [&](float v) {
               values.push_back(v);
               log.push_back("update");
             })
      .SetEase(Ease::Linear)
      .OnComplete([&] { log.push_back("complete"); });

  for (int i = 0; i < 60; ++i) tweens.Update(kFrame, kFrame);
  // One callback per update, the last one included. Index 29 is the thirtieth step, so a linear
  // run gives 20 * 30 / 60 = 10.
  ASSERT_EQ(values.size(), 60u);
  EXPECT_NEAR(values[29], 10.0f, 0.05f);  // linear: halfway at half time
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  EXPECT_EQ(values.back(), 20.0f);
  EXPECT_EQ(log.back(), "complete");
  EXPECT_EQ(log[log.size() - 2], "update");
}

TEST(TweenValue, EasingShapesTheValueButNotTheEnds) {
  struct Case {
    Ease ease;
    bool aheadOfLinearAtQuarter;
  };
  const Case cases[] = {{Ease::OutQuad, true},
                        {Ease::InQuad, false},
                        {Ease::OutCubic, true},
                        {Ease::InSine, false},
                        {Ease::OutBack, true}};
  for (const Case& c : cases) {
    TweenManager tweens;
    float value = 0.0f;
    tweens.Fade(&value, 1.0f, 1.0f).SetEase(c.ease);
    // After 15 of 60 frames a linear fade would be at 0.25. OutQuad is at 1 - 0.75 * 0.75 =
    // 0.4375, ahead of it, and InQuad at 0.25 * 0.25 = 0.0625, behind.
    for (int i = 0; i < 15; ++i) tweens.Update(kFrame, kFrame);
    EXPECT_EQ(value > 0.25f, c.aheadOfLinearAtQuarter) << static_cast<int>(c.ease) << " " << value;
    for (int i = 0; i < 45; ++i) tweens.Update(kFrame, kFrame);
    EXPECT_EQ(value, 1.0f);
  }
}

TEST(TweenStop, WithOrWithoutCompletingAndKillByTarget) {
  TweenManager tweens;
  float a = 0.0f, b = 0.0f;
  int doneA = 0, doneB = 0;
  auto ta = tweens.Fade(&a, 1.0f, 1.0f).OnComplete([&] { ++doneA; });
  auto tb = tweens.Fade(&b, 1.0f, 1.0f).OnComplete([&] { ++doneB; });
  for (int i = 0; i < 30; ++i) tweens.Update(kFrame, kFrame);
  const float midA = a;
  ASSERT_GT(midA, 0.0f);
  ASSERT_LT(midA, 1.0f);

  ta.Stop();  // stays where it is, no completion
  EXPECT_FALSE(ta.IsActive());
  tweens.Update(kFrame, kFrame);
  EXPECT_EQ(a, midA);
  EXPECT_EQ(doneA, 0);

  tb.Stop(true);  // jumps to the end and completes
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(doneB, 1);
  tb.Stop(true);  // a stale handle does nothing
  EXPECT_EQ(doneB, 1);

  // Kill by target ends that target's tweens only.
  float c = 0.0f;
  tweens.Fade(&a, 0.0f, 1.0f);
  // This tween writes through a callback and has no variable of its own, so SetTarget ties it to
  // a. That is why Kill(&a) counts two.
  tweens.Move({0, 0}, {1, 1}, 1.0f, [](Vector2) {}).SetTarget(&a);
  tweens.Fade(&c, 1.0f, 1.0f);
  EXPECT_EQ(tweens.Kill(&a), 2);
  EXPECT_EQ(tweens.activeCount(), 1u);
  tweens.Update(0.5f, 0.5f);
  EXPECT_GT(c, 0.0f);
  EXPECT_EQ(tweens.Kill(&a), 0);
}

TEST(TweenStop, AStaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
  // A pool of one slot forces the second tween into the place the first one held.
  TweenManager tweens(1);
  float a = 0.0f, b = 0.0f;
  auto first = tweens.Fade(&a, 1.0f, 1.0f);
  first.Stop();
  auto second = tweens.Fade(&b, 1.0f, 1.0f);
  ASSERT_EQ(tweens.poolSize(), 1u);  // the same slot
  first.Stop(true);
  // Either stale call would show in b if it reached the second tween: Stop(true) would put it at
  // 1, and the long delay would hold it at 0. A value strictly between rules out both.
  first.SetDelay(100.0f);
  EXPECT_TRUE(second.IsActive());
  tweens.Update(0.5f, 0.5f);
  EXPECT_GT(b, 0.0f);
  EXPECT_LT(b, 1.0f);
}

TEST(TweenSequence, CallbacksMayStartTweensWhichBeginOnTheNextUpdate) {
  TweenManager tweens;
  Vector2 scale{1, 1};
  float alpha = 1.0f;
  float shadow = 1.0f;
  bool faded = false;
  // The parachute's pattern: shrink, then fade, then report. The second follow-up lands in a
  // slot the running update has not reached yet; it must wait all the same.
  tweens.Scale(&scale, 0.4f, 0.5f).OnComplete([&] {
    tweens.Fade(&alpha, 0.0f, 0.25f).OnComplete([&] { faded = true; });
    tweens.Fade(&shadow, 0.0f, 0.25f);
  });
  int frames = 0;
  // The loop ends in the update that finishes the scale, which is also the one that ran the
  // callback. A follow-up advanced in that same pass would already have left 1.
  while (scale != Vector2{0.4f, 0.4f} && frames < 600) {
    tweens.Update(kFrame, kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(alpha, 1.0f);  // started in this update, not yet advanced
  EXPECT_EQ(shadow, 1.0f);
  for (int i = 0; i < 15; ++i) tweens.Update(kFrame, kFrame);
  EXPECT_TRUE(faded);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(shadow, 0.0f);
}

TEST(TweenTiming, DelayAndZeroDuration) {
  TweenManager tweens;
  float v = 0.0f;
  tweens.Fade(&v, 1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  for (int i = 0; i < 30; ++i) tweens.Update(kFrame, kFrame);
  EXPECT_EQ(v, 0.0f);
  // 15 frames are 0.25 s, half of the 0.5 s duration once the delay is used up.
  for (int i = 0; i < 15; ++i) tweens.Update(kFrame, kFrame);
  EXPECT_NEAR(v, 0.5f, 0.02f);

  // Longer than tweeny's 16-bit millisecond range: the curve is compressed, the time is not.
  float slow = 0.0f;
  tweens.Value(0.0f, 100.0f, 100.0f, [&](float x) { slow = x; }).SetEase(Ease::Linear);
  for (int i = 0; i < 3000; ++i) tweens.Update(kFrame, kFrame);  // 50 s
  EXPECT_NEAR(slow, 50.0f, 0.1f);
  // Together with the first 3000 this makes 5999 frames, one short of 100 s, so the value must
  // still be below its end.
  for (int i = 0; i < 2999; ++i) tweens.Update(kFrame, kFrame);
  EXPECT_LT(slow, 100.0f);
  tweens.Update(kFrame, kFrame);
  EXPECT_EQ(slow, 100.0f);

  float w = 3.0f;
  bool done = false;
  tweens.Fade(&w, 7.0f, 0.0f).OnComplete([&] { done = true; });
  EXPECT_EQ(w, 3.0f);
  // A zero-duration tween writes nothing when it is started. It finishes on the next update, even
  // one that moves no time.
  tweens.Update(0.0f, 0.0f);
  EXPECT_EQ(w, 7.0f);
  EXPECT_TRUE(done);
}

TEST(TweenShake, OffsetStaysWithinStrengthAndReturnsToZero) {
  // Fixes the shared generator's sequence, so a shake that draws from it swings the same way on
  // each run.
  engine::Random::Shared().Seed(7);
  TweenManager tweens;
  float offset = 0.0f;
  bool done = false;
  tweens.ShakeRotation(&offset, 0.4f, 1.0f, 5, 90.0f, true).OnComplete([&] { done = true; });
  float largest = 0.0f;
  int signChanges = 0;
  float last = 0.0f;
  for (int i = 0; i < 24; ++i) {
    tweens.Update(kFrame, kFrame);
    largest = std::max(largest, std::abs(offset));
    if (offset * last < 0.0f) ++signChanges;
    // Zeros are skipped, so a swing that lands exactly on zero still counts: 0.3, 0, -0.2 is one
    // sign change.
    if (offset != 0.0f) last = offset;
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(offset, 0.0f);
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 1.0f);
  EXPECT_GE(signChanges, 3);  // it oscillates

  // Stopped with completion, a shake also lands on zero.
  tweens.ShakeRotation(&offset, 0.4f, 3.0f, 5, 0.0f, false);
  tweens.Update(0.05f, 0.05f);
  ASSERT_NE(offset, 0.0f);
  tweens.Kill(&offset, true);
  EXPECT_EQ(offset, 0.0f);
}

TEST(TweenShake, CurveAlternatesAndFadesOut) {
  engine::Random random(1);
  engine::ShakeCurve regular;
  regular.Build(2.0f, 3, 0.0f, false, random);
  ASSERT_EQ(regular.pointCount(), 8);
  const float expected[] = {0, 2, -2, 2, -2, 2, -2, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(regular.point(i), expected[i], 1e-5f) << i;
  EXPECT_EQ(regular.Sample(0.0f), 0.0f);
  EXPECT_EQ(regular.Sample(1.0f), 0.0f);
  // Eight points span seven equal intervals, so 1/7 falls on point 1.
  EXPECT_NEAR(regular.Sample(1.0f / 7.0f), 2.0f, 1e-4f);

  engine::ShakeCurve fading;
  fading.Build(2.0f, 3, 0.0f, true, random);
  // Compares only the swings, points 1 to 6, since both end points are zero.
  for (int i = 2; i < 7; ++i) EXPECT_LT(std::abs(fading.point(i)), std::abs(fading.point(i - 1)));

  // Randomness 90 keeps each swing's sign and only shortens it.
  engine::ShakeCurve random90;
  random90.Build(1.0f, 8, 90.0f, false, random);
  for (int i = 1; i < random90.pointCount() - 1; ++i) {
    // Odd points swing positive and even ones negative, so multiplying by the expected sign gives
    // a value that must not be negative. The small slack admits swings shortened to almost
    // nothing.
    EXPECT_GE(random90.point(i) * (i % 2 == 1 ? 1.0f : -1.0f), -1e-5f) << i;
    EXPECT_LE(std::abs(random90.point(i)), 1.0f + 1e-5f);
  }
}

}  // namespace
