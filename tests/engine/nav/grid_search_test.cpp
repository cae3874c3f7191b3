/*
 * Runs GridSearch on small drawn grids and on the classic arena, checking the waypoints it
 * returns. Find gives back null on success and a failure text otherwise, and writes the path into
 * a vector owned by the caller. A returned path is checked for its two ends, for not crossing
 * walls, and for being smoothed to its turning points.
 */
#include <gtest/gtest.h>

#include "common/arena_fixture.h"
#include "engine/nav/grid_search.h"
#include "nav_test_support.h"

namespace engine {
namespace {

using testing_support::GridFromRows;
using testing_support::PathEntersAny;

// Every waypoint pair is in sight, and no waypoint could be dropped: the one after next is out
// of sight (the smoothing kept only turning points).
void ExpectSmoothed(const WalkableGrid& grid, const std::vector<Vector2>& points) {
  // Adding to i instead of subtracting from size() matters: the size is unsigned, so an empty path
  // would wrap around. Paths of two points skip the second loop.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    EXPECT_TRUE(grid.LineOfSight(points[i], points[i + 1])) << "segment " << i;
  }
  for (std::size_t i = 0; i + 2 < points.size(); ++i) {
    EXPECT_FALSE(grid.LineOfSight(points[i], points[i + 2])) << "redundant waypoint " << i + 1;
  }
}

TEST(NavSearchTest, GoesAroundAWallWithoutCrossingIt) {
  PhysicsWorld world;
  tankarena_test::ArenaFixture arena = tankarena_test::BuildClassicArena(world);
  const WalkableGrid grid = WalkableGrid::Scan(world, tankarena_test::ClassicGridSettings(arena));
  GridSearch search;
  std::vector<Vector2> points;
  // Straight through the centre block, and from one corner to the other.
  const Vector2 ends[][2] = {
      {{-10.2f, 0.3f}, {10.4f, -0.6f}}, {{-57, -57}, {57, 57}}, {{-45, 30}, {-35, 30}}};
  for (const auto& e : ends) {
    ASSERT_EQ(search.Find(grid, e[0], e[1], 4.0f, points), nullptr);
    ASSERT_GE(points.size(), 3u);  // the walls are in the way
    // Ends on open ground are kept exactly as given, not moved to the centre of their node.
    EXPECT_EQ(points.front(), e[0]);
    EXPECT_EQ(points.back(), e[1]);
    EXPECT_FALSE(PathEntersAny(points, arena.wallRects));
    ExpectSmoothed(grid, points);
  }
}

TEST(NavSearchTest, OpenGroundGivesAStraightLine) {
  const WalkableGrid grid({0, 0}, 1.0f, 40, 40);
  GridSearch search;
  std::vector<Vector2> points;
  ASSERT_EQ(search.Find(grid, {1.2f, 1.7f}, {37.9f, 21.1f}, 4.0f, points), nullptr);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1], (Vector2{37.9f, 21.1f}));
  // Both ends fall in node (5, 5), yet the path still has a start and an end point, so callers
  // need no special case.
  ASSERT_EQ(search.Find(grid, {5.5f, 5.5f}, {5.7f, 5.2f}, 4.0f, points), nullptr);
  EXPECT_EQ(points.size(), 2u);  // same node
}

struct CornerCase {
  const char* name;
  std::vector<std::string> rows;
  bool reachable;
  std::vector<Vector2> expected;
};

// From node (0, 0) to node (1, 1) with the nodes beside the diagonal blocked.
TEST(NavSearchTest, NeverCutsABlockedCorner) {
  // Rows are drawn top first: '#' in the middle row blocks node (0, 1) and '#' in the bottom row
  // blocks node (1, 0). With just (1, 0) blocked, the path turns at (0.5, 1.5), the centre of (0,
  // 1).
  const CornerCase cases[] = {
      {"both sides blocked: no way through", {"...", "#..", ".#."}, false, {}},
      {"one side blocked: around it",
       {"...", "...", ".#."},
       true,
       {{0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}}},
      {"open: straight diagonal", {"...", "...", "..."}, true, {{0.5f, 0.5f}, {1.5f, 1.5f}}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WalkableGrid grid = GridFromRows(c.rows);
    GridSearch search;
    std::vector<Vector2> points;
    GridSearch::Failure failure = search.Find(grid, {0.5f, 0.5f}, {1.5f, 1.5f}, 0.0f, points);
    EXPECT_EQ(failure == nullptr, c.reachable);
    EXPECT_EQ(points, c.expected);
  }
}

TEST(NavSearchTest, UnreachableEndsFailAfterVisitingOnlyTheStartsRegion) {
  // The right room is sealed off by a wall and its corners.
  const WalkableGrid grid = GridFromRows({
      "......#.....",
      "......#.....",
      "......#.....",
      "......#.....",
  });
  GridSearch search;
  std::vector<Vector2> points;
  GridSearch::Failure failure = search.Find(grid, {0.5f, 0.5f}, {10.5f, 2.5f}, 4.0f, points);
  ASSERT_NE(failure, nullptr);
  EXPECT_TRUE(points.empty());
  // The left room has 6 columns and 4 rows. The search runs through those 24 nodes, finds no way
  // on and stops without touching the right room.
  EXPECT_EQ(search.LastExpanded(), 6u * 4u);
  // The search works again afterwards with its reused buffers.
  EXPECT_EQ(search.Find(grid, {0.5f, 0.5f}, {5.5f, 3.5f}, 4.0f, points), nullptr);
}

// The two points are compared only when succeeds is true; failing cases leave them at zero.
struct SnapCase {
  const char* name;
  Vector2 start;
  Vector2 end;
  float maxSnap;
  bool succeeds;
  Vector2 firstPoint;
  Vector2 lastPoint;
};

TEST(NavSearchTest, PointsInWallsSnapToTheNearestOpenNodeWithinReach) {
  const WalkableGrid grid = GridFromRows({
      "..........",
      "..###.....",
      "..###.....",
      "..........",
  });
  // The wall covers x 2 to 4 and y 1 to 2. From (4.4, 1.5) the centre (4.5, 0.5) is about 1.005
  // away and (5.5, 1.5) is 1.1, so the end snaps downwards. (12.5, 0.5) is 3 from the last node's
  // centre, within reach of 4; (40, 0.5) is 30.5 away. From (3.5, 1.5) the nearest open centre is
  // 1 away, beyond 0.5.
  const SnapCase cases[] = {
      {"start in a wall", {2.6f, 2.4f}, {8.5f, 0.5f}, 4.0f, true, {1.5f, 2.5f}, {8.5f, 0.5f}},
      {"end in a wall", {8.5f, 0.5f}, {4.4f, 1.5f}, 4.0f, true, {8.5f, 0.5f}, {4.5f, 0.5f}},
      {"end outside the grid", {0.5f, 0.5f}, {12.5f, 0.5f}, 4.0f, true, {0.5f, 0.5f}, {9.5f, 0.5f}},
      {"too far outside", {0.5f, 0.5f}, {40.0f, 0.5f}, 4.0f, false, {}, {}},
      {"wall too deep for the snap distance", {3.5f, 1.5f}, {8.5f, 0.5f}, 0.5f, false, {}, {}},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridSearch search;
    std::vector<Vector2> points;
    GridSearch::Failure failure = search.Find(grid, c.start, c.end, c.maxSnap, points);
    // The message is needed only on a mismatch, and an unexpected success leaves failure null,
    // hence the empty text in its place.
    ASSERT_EQ(failure == nullptr, c.succeeds) << (failure ? failure : "");
    if (!c.succeeds) continue;
    EXPECT_EQ(points.front(), c.firstPoint);
    EXPECT_EQ(points.back(), c.lastPoint);
    ExpectSmoothed(grid, points);
  }
}

}  // namespace
}  // namespace engine
