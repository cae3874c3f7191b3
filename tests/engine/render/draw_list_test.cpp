#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"

namespace engine {
namespace {

Sprite SpriteAt(int layer, int order) {
  Sprite s;
  s.sort = {layer, order};
  return s;
}

TEST(RenderDrawListTest, SortsByLayerThenOrderThenInsertion) {
  DrawList list;
  struct Entry {
    DrawHandle handle;
    int expectedRank;
  };
  // Mixed kinds: the sort key, not the kind, decides.
  TextLabel label;
  label.sort = {1, 0};
  ParticleItem burst;
  burst.sort = {0, 5};
  TrailItem trail;
  trail.sort = {-1, 100};
  std::vector<Entry> entries;
  entries.push_back({list.Add(SpriteAt(1, 0)), 5});  // same key as the label, added first
  entries.push_back({list.Add(SpriteAt(0, 5)), 3});  // same key as the burst, added first
  entries.push_back({list.Add(label), 6});
  entries.push_back({list.Add(SpriteAt(0, -2)), 2});
  entries.push_back({list.Add(burst), 4});
  entries.push_back({list.Add(trail), 0});
  entries.push_back({list.Add(SpriteAt(0, -3)), 1});
  entries.push_back({list.Add(SpriteAt(2, -50)), 7});

  std::vector<DrawHandle> order;
  list.SortedItems(order);
  ASSERT_EQ(order.size(), entries.size());
  for (const Entry& e : entries) {
    EXPECT_EQ(order[static_cast<std::size_t>(e.expectedRank)], e.handle)
        << "rank " << e.expectedRank;
  }
}

TEST(RenderDrawListTest, HiddenAndRemovedItemsAreNotDrawn) {
  DrawList list;
  const DrawHandle a = list.Add(SpriteAt(0, 0));
  const DrawHandle b = list.Add(SpriteAt(0, 0));
  const DrawHandle c = list.Add(SpriteAt(0, 0));
  list.sprite(b).visible = false;
  list.Remove(c);
  std::vector<DrawHandle> order;
  list.SortedItems(order);
  EXPECT_EQ(order, std::vector<DrawHandle>{a});
  EXPECT_EQ(list.size(), 2u);  // a and b
  EXPECT_FALSE(list.Contains(c));
  EXPECT_THROW(list.Remove(c), Error);
  EXPECT_THROW(list.sprite(c), Error);
  const DrawHandle label = list.Add(TextLabel{});
  ASSERT_EQ(label.index, a.index);    // same slot number in the text labels ...
  EXPECT_THROW(list.text(a), Error);  // ... yet a sprite's handle does not reach the label
  EXPECT_NO_THROW(list.text(label));
}

TEST(RenderDrawListTest, ReusedSlotCountsAsANewInsertion) {
  DrawList list;
  const DrawHandle first = list.Add(SpriteAt(0, 0));
  const DrawHandle second = list.Add(SpriteAt(0, 0));
  list.Remove(first);
  const DrawHandle third = list.Add(SpriteAt(0, 0));
  EXPECT_EQ(third.index, first.index);  // the slot is recycled
  std::vector<DrawHandle> order;
  list.SortedItems(order);
  // ... but the newcomer draws above the item that was already there.
  EXPECT_EQ(order, (std::vector<DrawHandle>{second, third}));
}

TEST(RenderDrawListTest, AdvanceAgesBurstsAndTrails) {
  DrawList list;
  ParticleItem p{ParticleBurst({.count = 4, .lifetime = 0.5f}, 7)};
  p.burst.Emit({0.0f, 0.0f});
  TrailItem t{Trail({.lifetime = 0.5f})};
  t.trail.AddPoint({0.0f, 0.0f});
  t.trail.AddPoint({1.0f, 0.0f});
  const DrawHandle ph = list.Add(std::move(p));
  const DrawHandle th = list.Add(std::move(t));
  list.Advance(0.25f);
  EXPECT_TRUE(list.particles(ph).burst.alive());
  EXPECT_EQ(list.trail(th).trail.points().size(), 2u);
  list.Advance(0.3f);
  EXPECT_FALSE(list.particles(ph).burst.alive());
  EXPECT_TRUE(list.trail(th).trail.points().empty());
}

}  // namespace
}  // namespace engine
