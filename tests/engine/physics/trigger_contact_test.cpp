#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/error.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing_support::Disk;
using testing_support::kStep;
using testing_support::StaticWall;
using testing_support::TriggerLog;

constexpr std::uint64_t kShell = 1;
constexpr std::uint64_t kTank = 2;
constexpr std::uint64_t kWall = 100;

TEST(PhysicsTriggerTest, ReportsOncePerBeginToBothSidesWithTheOtherCollider) {
  PhysicsWorld world;
  TriggerLog log;
  BodyId shell =
      Disk(world, BodyType::Dynamic, {0, 0}, 0.2f, true, kShell, "Bullet", log.For(kShell));
  BodyId tank = Disk(world, BodyType::Dynamic, {3, 0}, 0.5f, false, kTank, "Tank", log.For(kTank));

  // Park the shell inside the tank and keep it there: one begin, however long it stays.
  world.SetPosition(shell, {3, 0});
  for (int i = 0; i < 30; ++i) {
    world.SetPosition(shell, {3, 0});
    world.SetPosition(tank, {3, 0});
    world.Step(kStep);
  }
  ASSERT_EQ(log.CountFor(kShell), 1);
  ASSERT_EQ(log.CountFor(kTank), 1);
  for (std::size_t i = 0; i < log.contacts.size(); ++i) {
    const PhysicsContact& c = log.contacts[i];
    const bool toShell = log.receivers[i] == kShell;
    EXPECT_EQ(c.otherOwner.id, toShell ? kTank : kShell);
    EXPECT_EQ(c.otherTag, toShell ? "Tank" : "Bullet");
    EXPECT_EQ(c.otherBody, toShell ? tank : shell);
    EXPECT_EQ(world.TagOf(c.other), c.otherTag);
    EXPECT_EQ(world.TagOf(c.self), toShell ? "Bullet" : "Tank");
    EXPECT_EQ(c.otherIsTrigger, !toShell);
  }

  // Leave and come back: a second begin.
  world.SetPosition(shell, {-5, 0});
  world.Step(kStep);
  world.SetPosition(shell, {3, 0});
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_EQ(log.CountFor(kShell), 2);
  EXPECT_EQ(log.CountFor(kTank), 2);
}

// A handler that destroys bodies can only succeed after Box2D's step: inside it the world is
// locked and destruction would be refused. The other side's notification is then dropped.
TEST(PhysicsTriggerTest, DeliversAfterTheStepAndSkipsDestroyedReceivers) {
  PhysicsWorld world;
  int calls = 0;
  BodyId tank;
  BodyId shell;
  auto destroyBoth = [&](const PhysicsContact&) {
    ++calls;
    world.DestroyBody(shell);
    world.DestroyBody(tank);
  };
  shell = Disk(world, BodyType::Dynamic, {0, 0}, 0.2f, true, kShell, "Bullet", destroyBoth);
  tank = Disk(world, BodyType::Dynamic, {0.3f, 0}, 0.5f, false, kTank, "Tank", destroyBoth);
  for (int i = 0; i < 3 && calls == 0; ++i) world.Step(kStep);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(world.IsValid(shell));
  EXPECT_FALSE(world.IsValid(tank));
  EXPECT_EQ(world.BodyCount(), 0u);
  world.Step(kStep);
  EXPECT_EQ(calls, 1);
}

// A pickup handed back to its pool during delivery (its body disabled) hears nothing more:
// the tank's handler disables it, so the pickup hears of the tank only when its notification
// came first. Both creation orders are run so that each side comes first once.
TEST(PhysicsTriggerTest, DisabledBodiesMissTheRestOfTheDelivery) {
  int skipped = 0;
  for (bool pickupFirst : {true, false}) {
    SCOPED_TRACE(pickupFirst ? "pickup created first" : "tank created first");
    PhysicsWorld world;
    std::vector<std::uint64_t> heard;
    BodyId pickup;
    auto pickupHears = [&](const PhysicsContact&) { heard.push_back(kShell); };
    auto tankHears = [&](const PhysicsContact&) {
      heard.push_back(kTank);
      world.SetEnabled(pickup, false);
    };
    if (pickupFirst) {
      pickup = Disk(world, BodyType::Static, {0, 0}, 0.5f, true, kShell, "Box", pickupHears);
      Disk(world, BodyType::Dynamic, {0.2f, 0}, 0.5f, false, kTank, "Tank", tankHears);
    } else {
      Disk(world, BodyType::Dynamic, {0.2f, 0}, 0.5f, false, kTank, "Tank", tankHears);
      pickup = Disk(world, BodyType::Static, {0, 0}, 0.5f, true, kShell, "Box", pickupHears);
    }
    world.Step(kStep);
    world.Step(kStep);
    ASSERT_FALSE(heard.empty());
    if (heard.front() == kTank) {
      EXPECT_EQ(heard, std::vector<std::uint64_t>{kTank});
      ++skipped;
    } else {
      EXPECT_EQ(heard, (std::vector<std::uint64_t>{kShell, kTank}));
    }
  }
  EXPECT_GE(skipped, 1);
}

TEST(PhysicsTriggerTest, AHandlerMayCreateBodiesAndReplaceItselfWhileDelivering) {
  PhysicsWorld world;
  int calls = 0;
  BodyId shell;
  shell = Disk(world, BodyType::Dynamic, {0, 0}, 0.2f, true, kShell, "Bullet",
               [&](const PhysicsContact&) {
                 ++calls;
                 for (int i = 0; i < 50; ++i) {
                   StaticWall(world, {100.0f + 3.0f * i, 100}, {1, 1}, 500 + i);
                 }
                 world.SetTriggerHandler(shell, [&](const PhysicsContact&) { calls += 10; });
               });
  Disk(world, BodyType::Static, {0.1f, 0}, 0.5f, false, kTank, "Tank");
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(world.BodyCount(), 52u);
}

// The handler's captures must outlive its own body's destruction inside it.
TEST(PhysicsTriggerTest, AHandlerMayDestroyItsOwnBody) {
  PhysicsWorld world;
  std::vector<std::string> seen;
  BodyId shell;
  const std::string label = "a label long enough to live on the heap, not in the lambda";
  shell = Disk(world, BodyType::Dynamic, {0, 0}, 0.2f, true, kShell, "Bullet",
               [&world, &shell, &seen, label](const PhysicsContact& c) {
                 world.DestroyBody(shell);
                 seen.push_back(label + std::string(c.otherTag));
               });
  Disk(world, BodyType::Static, {0.1f, 0}, 0.5f, false, kTank, "Tank");
  world.Step(kStep);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], label + "Tank");
  EXPECT_THROW(
      {
        BodyId other = Disk(world, BodyType::Dynamic, {0, 0}, 0.2f, true, 9, "Bullet",
                            [&world](const PhysicsContact&) { world.Step(kStep); });
        (void)other;
        world.Step(kStep);
      },
      Error);
  world.Step(kStep);  // still usable after the handler threw
}

struct PassCase {
  const char* name;
  BodyType type;
  bool trigger;
  bool passesWall;
  int reports;  // notifications the moving body receives from the wall
};

// A body driven at 6 units per second through a wall 1 unit thick, starting 2 units away.
TEST(PhysicsTriggerTest, TriggersPassAndReportWhileSolidsStop) {
  const PassCase cases[] = {
      {"dynamic trigger", BodyType::Dynamic, true, true, 1},
      {"dynamic solid", BodyType::Dynamic, false, false, 0},
      // Kinematic bodies meet nothing static, triggers included: projectiles must be dynamic.
      {"kinematic trigger", BodyType::Kinematic, true, true, 0},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    TriggerLog log;
    StaticWall(world, {0, 0}, {0.5f, 5}, kWall);
    BodyId mover =
        Disk(world, c.type, {-2.5f, 0}, 0.25f, c.trigger, kShell, "Bullet", log.For(kShell));
    for (int i = 0; i < 60; ++i) {
      world.MoveBy(mover, {0.1f, 0});
      world.Step(kStep);
    }
    EXPECT_EQ(world.Position(mover).x > 1.0f, c.passesWall) << world.Position(mover).x;
    EXPECT_EQ(log.CountFor(kShell), c.reports);
    if (c.reports > 0) {
      EXPECT_EQ(log.contacts[0].otherTag, "Block");
      EXPECT_EQ(log.contacts[0].otherOwner.id, kWall);
    }
  }
}

struct SweepCase {
  const char* name;
  bool bullet;
  float speed;  // units per second; negative crosses the edge from its back
  int reports;
};

// The arena outline is an edge chain without thickness. A fast trigger crosses it between two
// steps; only a bullet body notices.
TEST(PhysicsTriggerTest, BulletTriggersReportThinCollidersTheyCrossWithinOneStep) {
  const SweepCase cases[] = {
      {"fast bullet", true, 110.0f, 1},
      {"fast non-bullet tunnels", false, 110.0f, 0},
      {"fast bullet from the edge's back", true, -110.0f, 1},
      {"slow bullet reported once", true, 5.0f, 1},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    TriggerLog log;
    BodyDef wallDef;
    wallDef.owner = {kWall, nullptr};
    BodyId wall = world.CreateBody(wallDef);
    ColliderDef edge;
    edge.tag = "Edge";
    const Vector2 line[] = {{0, -10}, {0, 10}};
    world.AddEdgeChain(wall, line, false, edge);
    const float side = c.speed > 0.0f ? 1.0f : -1.0f;
    BodyId shell = Disk(world, BodyType::Dynamic, {-4.1f * side, 0.3f}, 0.1f, true, kShell,
                        "Bullet", log.For(kShell), c.bullet);
    world.SetVelocity(shell, {c.speed, 0});
    const int steps = std::abs(c.speed) > 100.0f ? 4 : 120;
    for (int i = 0; i < steps; ++i) world.Step(kStep);
    ASSERT_GT(world.Position(shell).x * side, 0.5f);
    EXPECT_EQ(log.CountFor(kShell), c.reports);
  }
}

TEST(PhysicsTriggerTest, AChainTouchedOnTwoEdgesBeginsOnce) {
  PhysicsWorld world;
  TriggerLog log;
  BodyDef outlineDef;
  outlineDef.owner = {kWall, nullptr};
  BodyId outline = world.CreateBody(outlineDef);
  const Vector2 square[] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  world.AddEdgeChain(outline, square, true, {"Edge"});
  BodyId probe =
      Disk(world, BodyType::Dynamic, {0, 0}, 0.5f, true, kShell, "Bullet", log.For(kShell));
  world.Step(kStep);
  world.SetPosition(probe, {9.8f, 9.8f});  // both edges of the corner
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(log.CountFor(kShell), 1);
  world.SetPosition(probe, {9.8f, 0});  // still touching one of them
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(log.CountFor(kShell), 1);
  world.SetPosition(probe, {0, 0});
  world.Step(kStep);
  world.SetPosition(probe, {-9.8f, 0});
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_EQ(log.CountFor(kShell), 2);
}

}  // namespace
}  // namespace engine
