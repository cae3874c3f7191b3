/*
 * Checks rules tied to single colliders: ignored pairs, the bounds and winding of edge chains, and
 * handles that outlive their objects. The helpers return body ids only, so the tests find collider
 * ids with a small overlap query at a body's centre. Moves and contact changes show up only after
 * a Step(), which is why each check follows one or more steps.
 */
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace engine {
namespace {

using testing_support::Disk;
using testing_support::kStep;
using testing_support::StaticWall;
using testing_support::TriggerLog;

TEST(PhysicsColliderTest, IgnoredPairsPassThroughAndCollideAgainWhenRestored) {
  PhysicsWorld world;
  BodyId wall = StaticWall(world, {0, 0}, {0.5f, 5});
  OverlapBuffer slots{};
  ASSERT_EQ(world.OverlapCircle({0, 0}, 0.1f, slots, {"Block"}), 1);
  const ColliderId wallCollider = slots[0];
  ASSERT_EQ(world.BodyOf(wallCollider), wall);
  BodyId tank = Disk(world, BodyType::Dynamic, {-2, 0}, 0.5f, false, 1, "Tank");
  ASSERT_EQ(world.OverlapCircle({-2, 0}, 0.1f, slots, {"Tank"}), 1);
  const ColliderId tankCollider = slots[0];

  // Moves are requested anew before each step, so 40 steps of 0.1 ask for 4 units in total.
  auto drive = [&](float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      world.MoveBy(tank, {dx, 0});
      world.Step(kStep);
    }
  };
  world.IgnoreCollision(tankCollider, wallCollider);
  // The arguments are swapped on purpose: an ignored pair has no order.
  EXPECT_TRUE(world.IsCollisionIgnored(wallCollider, tankCollider));
  drive(0.1f, 40);  // through the wall to x = 2
  EXPECT_GT(world.Position(tank).x, 1.9f);

  world.IgnoreCollision(tankCollider, wallCollider, false);
  EXPECT_FALSE(world.IsCollisionIgnored(tankCollider, wallCollider));
  drive(-0.1f, 40);  // back: stopped by the wall's right side
  // The wall ends at x = 0.5 and the tank's radius is 0.5, so its centre stops near 1.0 instead of
  // reaching -2.
  EXPECT_GE(world.Position(tank).x, 1.0f - 0.02f);

  // Ignoring a pair that is touching ends the contact at the next step.
  world.IgnoreCollision(tankCollider, wallCollider);
  drive(-0.1f, 40);
  EXPECT_LT(world.Position(tank).x, -1.0f);
}

TEST(PhysicsColliderTest, IgnoredTriggerPairsReportNothingUntilRestored) {
  PhysicsWorld world;
  TriggerLog log;
  BodyId pickup = Disk(world, BodyType::Static, {0, 0}, 0.5f, true, 1, "Box", log.For(1));
  BodyId tank = Disk(world, BodyType::Dynamic, {5, 0}, 0.5f, false, 2, "Tank", log.For(2));
  OverlapBuffer slots{};
  world.OverlapCircle({0, 0}, 0.1f, slots);
  // The disks are 5 units apart, so each small query can find only the one at its centre and slot
  // 0 is unambiguous.
  const ColliderId a = slots[0];
  world.OverlapCircle({5, 0}, 0.1f, slots);
  const ColliderId b = slots[0];
  world.IgnoreCollision(a, b);
  world.SetPosition(tank, {0, 0});
  for (int i = 0; i < 3; ++i) world.Step(kStep);
  EXPECT_TRUE(log.contacts.empty());
  world.IgnoreCollision(a, b, false);
  // Nothing moves here: the disks already overlap, so lifting the ignore must by itself begin the
  // contact, once for each side.
  for (int i = 0; i < 3; ++i) world.Step(kStep);
  EXPECT_EQ(log.CountFor(1), 1);
  EXPECT_EQ(log.CountFor(2), 1);
  // Destroying a collider forgets its ignored pairs.
  world.IgnoreCollision(a, b);
  world.DestroyBody(pickup);
  EXPECT_FALSE(world.IsCollisionIgnored(a, b));
  (void)tank;
}

struct BoundsCase {
  const char* name;
  Vector2 bodyAt;
  bool loop;
  Bounds expected;
};

TEST(PhysicsColliderTest, EdgeChainBoundsCoverAllItsEdgesInWorldSpace) {
  // The top comes from a single point, (0, 60). Moving the body by (10, -5) shifts the bounds to
  // (-50, -65) and (70, 55). Closing the loop adds an edge at x = -60, which leaves the bounds as
  // they were.
  const Vector2 outline[] = {{-60, -60}, {60, -60}, {60, 40}, {0, 60}, {-60, 40}};
  const BoundsCase cases[] = {
      {"loop at origin", {0, 0}, true, {{-60, -60}, {60, 60}}},
      {"loop moved", {10, -5}, true, {{-50, -65}, {70, 55}}},
      {"open chain", {0, 0}, false, {{-60, -60}, {60, 60}}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDef def;
    def.position = c.bodyAt;
    BodyId body = world.CreateBody(def);
    ColliderId edge = world.AddEdgeChain(body, outline, c.loop, {"Edge"});
    const Bounds b = world.BoundsOf(edge);
    EXPECT_NEAR(b.min.x, c.expected.min.x, 0.02f);
    EXPECT_NEAR(b.min.y, c.expected.min.y, 0.02f);
    EXPECT_NEAR(b.max.x, c.expected.max.x, 0.02f);
    EXPECT_NEAR(b.max.y, c.expected.max.y, 0.02f);
  }
}

// Both windings of an arena outline keep a tank inside.
TEST(PhysicsColliderTest, InwardLoopsKeepBodiesInWhateverTheWinding) {
  const Vector2 ccw[] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  const Vector2 cw[] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
  // In this list the arrays become plain pointers and lose their length, so the span below has to
  // state the 4 points.
  for (const auto* points : {ccw, cw}) {
    PhysicsWorld world;
    BodyId outline = world.CreateBody({});
    world.AddEdgeChain(outline, std::span<const Vector2>(points, 4), true, {"Edge"});
    BodyId tank = Disk(world, BodyType::Dynamic, {0, 0}, 0.5f, false, 1, "Tank");
    for (int i = 0; i < 120; ++i) {
      world.MoveBy(tank, {0.1f, 0});
      world.Step(kStep);
    }
    // The moves ask for 12 units, but the side at x = 5 less the radius of 0.5 stops the centre
    // near 4.5.
    EXPECT_LE(world.Position(tank).x, 4.5f + 0.02f);
    EXPECT_GE(world.Position(tank).x, 4.4f);
  }
}

TEST(PhysicsColliderTest, HandlesOfDestroyedObjectsStayInvalidWhenSlotsAreReused) {
  PhysicsWorld world;
  BodyId first = Disk(world, BodyType::Static, {0, 0}, 0.5f, false, 1, "Box");
  OverlapBuffer slots{};
  world.OverlapCircle({0, 0}, 0.1f, slots);
  const ColliderId firstCollider = slots[0];
  world.DestroyBody(first);
  BodyId second = Disk(world, BodyType::Static, {0, 0}, 0.5f, false, 2, "Tank");
  // The reused index is what gives the checks below their meaning: an old handle must be refused
  // although its slot is occupied again.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_FALSE(world.IsValid(firstCollider));
  EXPECT_TRUE(world.TagOf(firstCollider).empty());
  // A stale handle yields owner id 0, not the id of the body now in that slot.
  EXPECT_EQ(world.Owner(first).id, 0u);
  EXPECT_EQ(world.Owner(second).id, 2u);
  world.MoveBy(first, {1, 1});  // harmless
  world.DestroyBody(first);
  // Destroying through the old handle must not remove the second body.
  EXPECT_EQ(world.BodyCount(), 1u);
}

}  // namespace
}  // namespace engine
