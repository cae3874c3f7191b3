/*
 * Checks how a WalkableGrid is built from a physics world and how it answers queries about its
 * nodes. The first two tests scan colliders and compare the number of blocked nodes with the area
 * of the walls. The other two draw small grids as text, so sight lines and nearest-node searches
 * are tested without any physics. Nodes are one unit wide throughout, so a wall's area is also its
 * node count.
 */
#include <gtest/gtest.h>

#include "common/arena_fixture.h"
#include "engine/nav/walkable_grid.h"
#include "nav_test_support.h"

namespace engine {
namespace {

struct ScanCase {
  const char* name;
  float clearance;
  std::size_t blocked;
  int firstOpenX;  // on the wall's row, left of it
};

// One wall [4, 8] x [4, 6] in a 12 x 10 grid, with a trigger, a dynamic body and a collider of
// another tag on top that must not block anything.
TEST(NavGridTest, ScanBlocksTheNodesWallsCoverGrownByTheClearance) {
  // The wall covers 4 x 2 nodes. A clearance of 0.4 or 1.0 adds one ring, 6 x 4 = 24, because the
  // second ring starts exactly 1 unit away and touching does not block. At 1.2 that ring joins
  // too, 8 x 6 = 48, less its corner nodes, which lie about 1.41 units from the wall: 44.
  const ScanCase cases[] = {
      {"exact", 0.0f, 4 * 2, 3},
      {"half a node", 0.4f, 6 * 4, 2},
      {"one unit", 1.0f, 6 * 4, 2},
      {"1.2 units", 1.2f, 8 * 6 - 4, 1},  // rounded: the four far corner nodes stay open
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDef wallDef;
    wallDef.position = {6, 5};
    world.AddBox(world.CreateBody(wallDef), {2, 1}, {}, 0.0f, {"Block"});
    BodyDef other;
    other.position = {1, 8};
    BodyId sensorBody = world.CreateBody(other);
    // Shares the wall's tag, so only the trigger flag can keep it out of the scan.
    ColliderDef sensor{"Block", true};
    world.AddCircle(sensorBody, 0.4f, {}, sensor);
    other.position = {10, 8};
    world.AddBox(world.CreateBody(other), {0.4f, 0.4f}, {}, 0.0f, {"Box"});
    // The type changes only here. The two bodies above keep the wall's default type, so each extra
    // body differs from a wall in one way that matters.
    other.type = BodyType::Dynamic;
    other.position = {10, 1};
    world.AddCircle(world.CreateBody(other), 0.4f, {}, {"Block"});

    GridSettings settings;
    settings.bounds = {{0, 0}, {12, 10}};
    settings.clearance = c.clearance;
    WalkableGrid grid = WalkableGrid::Scan(world, settings);
    ASSERT_EQ(grid.Width(), 12);
    ASSERT_EQ(grid.Height(), 10);
    EXPECT_EQ(grid.NodeCount() - grid.WalkableCount(), c.blocked);
    for (int x = 4; x < 8; ++x) {
      for (int y = 4; y < 6; ++y) EXPECT_FALSE(grid.Walkable(x, y)) << x << "," << y;
    }
    // The pair pins the grown edge of the wall: at clearance 1.2, node 1 is open and node 2 is
    // blocked.
    EXPECT_TRUE(grid.Walkable(c.firstOpenX, 5));
    EXPECT_FALSE(grid.Walkable(c.firstOpenX + 1, 5));
  }
}

TEST(NavGridTest, TheClassicArenaScansItsWallsAndOutline) {
  PhysicsWorld world;
  tankarena_test::ArenaFixture arena = tankarena_test::BuildClassicArena(world);
  WalkableGrid grid = WalkableGrid::Scan(world, tankarena_test::ClassicGridSettings(arena));
  ASSERT_EQ(grid.Width(), 120);
  std::size_t wallNodes = 0;
  for (const auto& w : tankarena_test::kClassicWalls) {
    // Full width times full height, 2hx * 2hy. This equals the node count only while the walls lie
    // on node borders and do not overlap.
    wallNodes += static_cast<std::size_t>(4 * w.halfExtents.x * w.halfExtents.y);
  }
  // The outline runs along the grid's border and, without clearance, blocks no node.
  EXPECT_EQ(grid.NodeCount() - grid.WalkableCount(), wallNodes);
  WalkableGrid padded = WalkableGrid::Scan(world, tankarena_test::ClassicGridSettings(arena, 0.5f));
  EXPECT_FALSE(padded.Walkable(0, 60));
  EXPECT_FALSE(padded.Walkable(119, 60));
  int x;
  int y;
  grid.NodeAt({0.5f, 0.5f}, x, y);
  EXPECT_FALSE(grid.Walkable(x, y));  // inside the centre block
  grid.NodeAt({30, 0}, x, y);
  EXPECT_TRUE(grid.Walkable(x, y));
}

struct SightCase {
  const char* name;
  Vector2 a;
  Vector2 b;
  bool visible;
};

TEST(NavGridTest, LineOfSightNeverPassesBlockedNodesOrSqueezesThroughCorners) {
  using testing_support::GridFromRows;
  const WalkableGrid grid = GridFromRows({
      ".....",  // y = 4
      "..#..",  // y = 3
      ".....",  // y = 2
      ".#...",  // y = 1
      "#....",  // y = 0
  });
  // Going from node (0, 1) to (1, 0) crosses exactly the corner shared by (0, 0) and (1, 1), both
  // blocked. One blocked node at such a corner is enough to refuse: (1, 3) to (2, 2) fails because
  // of (2, 3).
  const SightCase cases[] = {
      {"open row", {0.5f, 2.5f}, {4.5f, 2.5f}, true},
      {"through a wall", {0.5f, 3.5f}, {4.5f, 3.5f}, false},
      {"diagonal between two blocked corners", {0.5f, 1.5f}, {1.5f, 0.5f}, false},
      {"diagonal past one blocked corner", {1.5f, 3.5f}, {2.5f, 2.5f}, false},
      {"diagonal between open corners", {2.5f, 1.5f}, {3.5f, 2.5f}, true},
      {"into a blocked node", {1.5f, 2.5f}, {2.5f, 3.5f}, false},
      {"long slope", {0.2f, 4.8f}, {4.8f, 4.1f}, true},
      {"from a blocked node", {0.5f, 0.5f}, {4.5f, 0.5f}, false},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.LineOfSight(c.a, c.b), c.visible);
    // Sight must not depend on the direction, so each case also runs backwards.
    EXPECT_EQ(grid.LineOfSight(c.b, c.a), c.visible);
  }
}

TEST(NavGridTest, NearestWalkableFindsTheClosestOpenNodeWithinReach) {
  const WalkableGrid grid = testing_support::GridFromRows({
      "......",
      ".####.",
      ".####.",
      ".####.",
      "......",
  });
  int x = -1;
  int y = -1;
  ASSERT_TRUE(grid.NearestWalkable(1, 2, 4.0f, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 2);
  ASSERT_TRUE(grid.NearestWalkable(2, 2, 4.0f, x, y));
  // Nodes (0, 2), (2, 0) and (2, 4) are equally near, so the distance is checked and not which of
  // them wins.
  EXPECT_EQ(Vector2::Distance(grid.CenterOf(x, y), grid.CenterOf(2, 2)), 2.0f);
  EXPECT_FALSE(grid.NearestWalkable(2, 2, 1.5f, x, y));
}

}  // namespace
}  // namespace engine
