/*
 * Checks the two effects that age with time: a burst spraying particles from one spot, and a trail
 * laying points behind something that moves. Both take settings, are fed through Emit or AddPoint,
 * and expire as Advance steps them. Fixed seeds make the random spray repeatable.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_burst.h"
#include "engine/render/trail.h"

namespace engine {
namespace {

TEST(RenderParticleBurstTest, EmitsCountParticlesWithinTheSpeedRange) {
  ParticleBurstSettings s;
  s.count = 40;
  s.speedMin = 2.0f;
  s.speedMax = 5.0f;
  // Without drag the speed stays as emitted, so the distance checked at the end is simply speed
  // times 0.1.
  s.drag = 0.0f;
  ParticleBurst burst(s, 42);
  EXPECT_FALSE(burst.alive());
  burst.Emit({3.0f, -1.0f});
  ASSERT_EQ(burst.particles().size(), 40u);
  bool spread = false;
  for (const Particle& p : burst.particles()) {
    EXPECT_EQ(p.position, Vector2(3.0f, -1.0f));
    EXPECT_GE(p.velocity.Length(), 2.0f - 1e-4f);
    EXPECT_LE(p.velocity.Length(), 5.0f + 1e-4f);
    EXPECT_GE(p.lifetime, 0.7f * s.lifetime - 1e-6f);
    EXPECT_LE(p.lifetime, s.lifetime + 1e-6f);
    spread |= p.velocity.x < 0.0f;
  }
  EXPECT_TRUE(spread) << "directions must cover the circle";
  burst.Advance(0.1f);
  const Particle& p = burst.particles()[0];
  EXPECT_NEAR(Vector2::Distance(p.position, {3.0f, -1.0f}), p.velocity.Length() * 0.1f, 1e-4f);
}

TEST(RenderParticleBurstTest, FadesAndDiesWithinItsLifetime) {
  ParticleBurstSettings s;
  s.lifetime = 1.0f;
  s.startColor = {1.0f, 1.0f, 0.0f, 1.0f};
  s.endColor = {1.0f, 0.0f, 0.0f, 0.0f};
  s.startSize = 0.4f;
  s.endSize = 0.0f;
  ParticleBurst burst(s, 3);
  burst.Emit({});
  // Refers into the burst's own storage, so it is last read before the Advance that ends the
  // particle.
  const Particle& p = burst.particles()[0];
  EXPECT_FLOAT_EQ(burst.ColorOf(p).a, 1.0f);
  EXPECT_FLOAT_EQ(burst.SizeOf(p), 0.4f);
  // Lifetimes lie between 0.7 and 1.0 here, so 0.35 uses up at most half of one: partly faded,
  // still alive.
  burst.Advance(0.35f);
  EXPECT_LT(burst.ColorOf(p).a, 1.0f);
  EXPECT_LT(burst.ColorOf(p).g, 1.0f);
  EXPECT_LT(burst.SizeOf(p), 0.4f);
  EXPECT_TRUE(burst.alive());
  burst.Advance(0.66f);  // past the longest lifetime
  EXPECT_FALSE(burst.alive());
  // Emits again so that Clear has live particles to remove.
  burst.Emit({});
  burst.Clear();
  EXPECT_FALSE(burst.alive());
}

TEST(RenderParticleBurstTest, SameSeedSameSpray) {
  ParticleBurst a({}, 9);
  ParticleBurst b({}, 9);
  ParticleBurst c({}, 10);
  a.Emit({});
  b.Emit({});
  c.Emit({});
  // Index 5 relies on the default count being at least six.
  EXPECT_EQ(a.particles()[5].velocity, b.particles()[5].velocity);
  EXPECT_NE(a.particles()[5].velocity, c.particles()[5].velocity);
}

TEST(RenderTrailTest, LaysPointsOnlyAfterMovingFarEnough) {
  Trail trail({.lifetime = 1.0f, .minDistance = 0.5f, .maxPoints = 4});
  const struct {
    Vector2 at;
    std::size_t expected;
  } steps[] = {
      {{0.0f, 0.0f}, 1}, {{0.2f, 0.0f}, 1}, {{0.6f, 0.0f}, 2}, {{0.6f, 0.4f}, 2},
      {{0.6f, 1.2f}, 3}, {{2.0f, 1.2f}, 4}, {{3.0f, 1.2f}, 4},  // full: the oldest goes
  };
  // Distance is measured from the last point laid, not the last position offered: (0.6, 0) is only
  // 0.4 from the skipped (0.2, 0) but 0.6 from (0, 0), so it is laid.
  for (const auto& s : steps) {
    trail.AddPoint(s.at);
    EXPECT_EQ(trail.points().size(), s.expected) << s.at.x << "," << s.at.y;
  }
  EXPECT_EQ(trail.points().front().position, Vector2(0.6f, 0.0f));
  EXPECT_EQ(trail.points().back().position, Vector2(3.0f, 1.2f));
}

TEST(RenderTrailTest, PointsFadeOutOldestFirstAndClearEmpties) {
  Trail trail({.lifetime = 1.0f, .minDistance = 0.0f});
  trail.AddPoint({0.0f, 0.0f});
  trail.Advance(0.6f);
  trail.AddPoint({1.0f, 0.0f});
  EXPECT_NEAR(trail.FadeOf(trail.points()[0]), 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(trail.FadeOf(trail.points()[1]), 1.0f);
  // The first point reaches age 1.1 and goes; the second is at 0.5 and stays.
  trail.Advance(0.5f);
  ASSERT_EQ(trail.points().size(), 1u);
  EXPECT_EQ(trail.points()[0].position, Vector2(1.0f, 0.0f));
  trail.Clear();
  EXPECT_TRUE(trail.points().empty());
}

}  // namespace
}  // namespace engine
