#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "physics_test_support.h"

namespace engine {
namespace {

using testing_support::Disk;
using testing_support::StaticWall;

// `crates` small solid disks and `pickups` trigger disks, all within 1 unit of the origin.
void Scatter(PhysicsWorld& world, int crates, int pickups) {
  for (int i = 0; i < crates + pickups; ++i) {
    const float a = 0.7f * static_cast<float>(i);
    const bool pickup = i >= crates;
    Disk(world, BodyType::Static, {std::cos(a) * 0.8f, std::sin(a) * 0.8f}, 0.1f, pickup,
         static_cast<std::uint64_t>(i + 1), pickup ? "Bee" : "Box");
  }
}

struct OverlapCase {
  const char* name;
  int crates;
  int pickups;
  QueryFilter filter;
  int expected;  // slots filled
};

TEST(PhysicsOverlapTest, FillsAtMostFiveSlotsAndCountsWhatItFilled) {
  const OverlapCase cases[] = {
      {"none", 0, 0, {}, 0},
      {"three", 3, 0, {}, 3},
      {"exactly five", 5, 0, {}, 5},
      {"eight caps at five", 8, 0, {}, 5},
      {"triggers count by default", 2, 2, {}, 4},
      {"triggers left out", 2, 2, {"", false, false}, 2},
      {"by tag", 2, 7, {"Box", true, false}, 2},
      {"tag nobody has", 3, 0, {"Tank", true, false}, 0},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    Scatter(world, c.crates, c.pickups);
    StaticWall(world, {50, 50}, {1, 1});  // far away: never reported
    OverlapBuffer slots{};
    const int count = world.OverlapCircle({0, 0}, 1.5f, slots, c.filter);
    ASSERT_EQ(count, c.expected);
    std::set<std::uint32_t> distinct;
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(world.IsValid(slots[static_cast<std::size_t>(i)]));
      distinct.insert(slots[static_cast<std::size_t>(i)].index);
      if (!c.filter.tag.empty()) {
        EXPECT_EQ(world.TagOf(slots[static_cast<std::size_t>(i)]), c.filter.tag);
      }
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(count));
    for (std::size_t i = static_cast<std::size_t>(count); i < slots.size(); ++i) {
      EXPECT_TRUE(slots[i].IsNull()) << "slot " << i << " written past the count";
    }
  }
}

TEST(PhysicsOverlapTest, UsesExactShapesNotBoundingBoxes) {
  PhysicsWorld world;
  // A disk whose bounding box reaches the query circle but whose shape does not.
  Disk(world, BodyType::Static, {1.0f, 1.0f}, 0.5f, false, 1, "Box");
  OverlapBuffer slots{};
  EXPECT_EQ(world.OverlapCircle({0, 0}, 0.8f, slots), 0);
  EXPECT_EQ(world.OverlapCircle({0, 0}, 1.0f, slots), 1);
  // Disabled bodies (pooled objects) are invisible.
  BodyId hidden = Disk(world, BodyType::Static, {0, 0}, 0.5f, false, 2, "Box");
  world.SetEnabled(hidden, false);
  EXPECT_EQ(world.OverlapCircle({0, 0}, 0.2f, slots), 0);
}

TEST(PhysicsOverlapTest, AnEdgeChainTouchedOnManyEdgesIsOneCollider) {
  PhysicsWorld world;
  BodyId outline = world.CreateBody({});
  // A zig-zag: a circle at its middle touches several edges.
  const Vector2 zigzag[] = {{-2, 0}, {-1, 0.5f}, {0, 0}, {1, 0.5f}, {2, 0}, {3, 0.5f}};
  ColliderId chain = world.AddEdgeChain(outline, zigzag, false, {"Block"});
  OverlapBuffer slots{};
  ASSERT_EQ(world.OverlapCircle({0.5f, 0.25f}, 2.0f, slots), 1);
  EXPECT_EQ(slots[0], chain);
  // The chain blocks on one side only, but a query sees it from both.
  EXPECT_EQ(world.OverlapCircle({0, -0.3f}, 0.35f, slots), 1);
  EXPECT_EQ(world.OverlapCircle({0, 0.3f}, 0.35f, slots), 1);
}

TEST(PhysicsOverlapTest, BoxQueriesHonourRoundingAndStaticOnly) {
  PhysicsWorld world;
  StaticWall(world, {0, 0}, {1, 1});
  Disk(world, BodyType::Dynamic, {5, 0}, 0.5f, false, 7, "Block");
  const QueryFilter walls{"Block", false, true};
  // A cell 0.5 units from the wall's side: clear, unless grown by more than that.
  EXPECT_FALSE(world.AnyOverlapBox({2.0f, 0}, {0.45f, 0.45f}, 0.0f, walls));
  EXPECT_TRUE(world.AnyOverlapBox({2.0f, 0}, {0.45f, 0.45f}, 0.6f, walls));
  // Rounded corners: a diagonal neighbour stays clear where a square grown by the same amount
  // would reach.
  EXPECT_FALSE(world.AnyOverlapBox({1.95f, 1.95f}, {0.45f, 0.45f}, 0.6f, walls));
  // The dynamic "Block" is not a wall for staticOnly.
  EXPECT_FALSE(world.AnyOverlapBox({5, 0}, {0.45f, 0.45f}, 0.0f, walls));
  OverlapBuffer slots{};
  EXPECT_EQ(world.OverlapBox({5, 0}, {0.45f, 0.45f}, 0.0f, slots, {"Block", true, false}), 1);
}

}  // namespace
}  // namespace engine
