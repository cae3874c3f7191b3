#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace engine {
namespace {

using testing_support::Disk;
using testing_support::kStep;
using testing_support::StaticWall;

struct SlideCase {
  const char* name;
  Vector2 step;        // requested displacement per step
  float minAlongWall;  // y reached after 60 steps, at least
};

// A tank (disk of radius 0.5) driven into the wall x in [5, 6] from x = 3.
TEST(PhysicsMotionTest, DrivenBodiesSlideAlongWallsInsteadOfPassing) {
  const SlideCase cases[] = {
      {"45 degrees", {0.1f, 0.1f}, 5.5f},
      {"shallow", {0.15f, 0.05f}, 2.7f},
      {"head-on, fast", {1.5f, 0.0f}, -0.01f},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    StaticWall(world, {5.5f, 0}, {0.5f, 50});
    BodyId tank = Disk(world, BodyType::Dynamic, {3, 0}, 0.5f, false, 1, "Tank");
    for (int i = 0; i < 60; ++i) {
      world.MoveBy(tank, c.step);
      world.Step(kStep);
    }
    const Vector2 p = world.Position(tank);
    EXPECT_LE(p.x, 4.5f + 0.02f);  // never inside the wall
    EXPECT_GE(p.x, 4.4f);          // but pressed against it
    EXPECT_GE(p.y, c.minAlongWall);
    EXPECT_LE(p.y, c.step.y * 60 + 0.01f);       // no more than asked
    EXPECT_EQ(world.Velocity(tank), Vector2{});  // a driven body stands still between moves
  }
}

TEST(PhysicsMotionTest, MovesAccumulateUntilTheNextStepAndPausedStepsKeepThem) {
  PhysicsWorld world;
  BodyId tank = Disk(world, BodyType::Dynamic, {0, 0}, 0.5f, false, 1, "Tank");
  world.MoveBy(tank, {0.25f, 0});
  world.MoveBy(tank, {0.25f, 0.5f});
  world.Step(0.0f);  // a paused frame
  EXPECT_EQ(world.Position(tank), Vector2{});
  world.Step(kStep);
  EXPECT_NEAR(world.Position(tank).x, 0.5f, 1e-4f);
  EXPECT_NEAR(world.Position(tank).y, 0.5f, 1e-4f);
  world.MoveTo(tank, {2, 0.5f});
  world.Step(kStep);
  EXPECT_NEAR(world.Position(tank).x, 2.0f, 1e-4f);
  world.Step(kStep);  // nothing asked: stays
  EXPECT_NEAR(world.Position(tank).x, 2.0f, 1e-4f);
}

TEST(PhysicsMotionTest, FastSolidBulletsStopAtThinWalls) {
  PhysicsWorld world;
  StaticWall(world, {0, 0}, {0.05f, 5});
  BodyId bullet = Disk(world, BodyType::Dynamic, {-3, 0}, 0.1f, false, 1, "Bullet", {}, true);
  world.SetVelocity(bullet, {110.0f, 0});  // 1.8 units per step against a 0.1 wall
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_LT(world.Position(bullet).x, 0.0f);
}

TEST(PhysicsMotionTest, TeleportSetsPositionAndAngleInDegrees) {
  PhysicsWorld world;
  BodyId body = Disk(world, BodyType::Kinematic, {0, 0}, 0.5f, false, 1, "Tank");
  world.SetTransform(body, {3, -4}, 90.0f);
  EXPECT_EQ(world.Position(body), (Vector2{3, -4}));
  EXPECT_NEAR(world.Angle(body), 90.0f, 1e-4f);
  world.SetAngle(body, -45.0f);
  EXPECT_NEAR(world.Angle(body), -45.0f, 1e-4f);
  EXPECT_EQ(world.Position(body), (Vector2{3, -4}));
  // A collider offset turns with its body: up (0, 1) rotated by 90 degrees is (-1, 0).
  BodyDef def;
  def.angle = 90.0f;
  BodyId turned = world.CreateBody(def);
  ColliderId c = world.AddCircle(turned, 0.5f, {0, 2}, {});
  EXPECT_NEAR(world.BoundsOf(c).Center().x, -2.0f, 1e-4f);
  EXPECT_NEAR(world.BoundsOf(c).Center().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
