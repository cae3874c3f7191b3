/*
 * Checks the list that decides what a frame draws and in which order. Add takes items of several
 * kinds and returns a handle; SortedItems writes the handles in drawing order, without hidden
 * items and, when given view bounds, without those wholly outside them. Further tests pin what a
 * handle still reaches after its item is removed or its slot reused, and that Advance ages bursts
 * and trails inside the list.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/error.h"
#include "engine/render/picture.h"

namespace engine {
namespace {

// Leaves the picture unset, which is enough for ordering; the culling test fills in the rest.
Sprite SpriteAt(int layer, int order) {
  Sprite s;
  s.sort = {layer, order};
  return s;
}

TEST(RenderDrawListTest, SortsByLayerThenOrderThenInsertion) {
  DrawList list;
  struct Entry {
    DrawHandle handle;
    // Index in the sorted result, 0 being drawn first and so lowest.
    int expectedRank;
  };
  // Mixed kinds: the sort key, not the kind, decides.
  TextLabel label;
  label.sort = {1, 0};
  ParticleItem burst;
  burst.sort = {0, 5};
  TrailItem trail;
  // Layer is compared before order: (-1, 100) still comes ahead of (0, -3), just as (2, -50) below
  // comes last.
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
  // Stops the test here on a wrong size, since the loop indexes order by rank.
  ASSERT_EQ(order.size(), entries.size());
  for (const Entry& e : entries) {
    EXPECT_EQ(order[static_cast<std::size_t>(e.expectedRank)], e.handle)
        << "rank " << e.expectedRank;
  }
}

// The view is x -10..10, y -5..5; a 2 x 2 picture reaches sqrt(8) (about 2.83) from its pivot.
TEST(RenderDrawListTest, ItemsWhollyOutsideTheViewAreCulledBeforeSorting) {
  Picture picture;
  picture.size = {2.0f, 2.0f};
  struct Case {
    const char* what;
    Vector2 position;
    Material material;
    Vector2 shadowOffset;
    bool shown;
  };
  // Reach decides each case. At 11 the sprite extends back to 8.17, inside the edge at 10; at
  // -12.9 it extends only to -10.07, outside -10. A shadow is measured where its offset puts it:
  // -13.5 + 1 + 2.83 = -9.67 is in view, while -12 - 1 + 2.83 = -10.17 is not, although the
  // sprite's own place would reach -9.17.
  const Case cases[] = {
      {"inside", {0.0f, 0.0f}, Material::Normal, {}, true},
      {"across the right edge", {11.0f, 0.0f}, Material::Normal, {}, true},
      {"just beyond its reach on the left", {-12.9f, 0.0f}, Material::Normal, {}, false},
      {"far above", {0.0f, 40.0f}, Material::Normal, {}, false},
      {"a shadow moved into the view", {-13.5f, 0.0f}, Material::Shadow, {1.0f, 0.0f}, true},
      {"a shadow moved out of it", {-12.0f, 0.0f}, Material::Shadow, {-1.0f, 0.0f}, false},
  };
  DrawList list;
  std::vector<std::pair<DrawHandle, const Case*>> added;
  for (const Case& c : cases) {
    Sprite s = SpriteAt(0, 0);
    // The sprite holds a plain pointer, so picture has to outlive the list's use of it.
    s.picture = &picture;
    s.position = c.position;
    s.material = c.material;
    s.shadowOffset = c.shadowOffset;
    added.emplace_back(list.Add(s), &c);
  }
  Sprite bare = SpriteAt(0, 0);  // no picture: nothing to measure, kept for the renderer
  bare.position = {100.0f, 0.0f};
  const DrawHandle bareHandle = list.Add(bare);
  // Labels have no picture to measure, so the two positions leave a wide margin: 1 unit past the
  // edge must stay, 50 units past it must go.
  TextLabel nearLabel;
  nearLabel.text = "Bot 3";
  nearLabel.position = {11.0f, 0.0f};
  const DrawHandle nearHandle = list.Add(nearLabel);
  TextLabel farLabel = nearLabel;
  farLabel.position = {60.0f, 0.0f};
  const DrawHandle farHandle = list.Add(farLabel);

  std::vector<DrawHandle> order;
  const std::size_t culled = list.SortedItems(order, {-10.0f, -5.0f}, {10.0f, 5.0f});
  auto shown = [&order](DrawHandle h) {
    return std::find(order.begin(), order.end(), h) != order.end();
  };
  std::size_t expectedCulled = 0;
  for (const auto& [handle, c] : added) {
    EXPECT_EQ(shown(handle), c->shown) << c->what;
    expectedCulled += c->shown ? 0 : 1;
  }
  EXPECT_EQ(culled, expectedCulled);
  EXPECT_TRUE(shown(bareHandle));
  EXPECT_TRUE(shown(nearHandle));
  EXPECT_FALSE(shown(farHandle));
  // What is left keeps the drawing order of the full list.
  std::vector<DrawHandle> all;
  // Without bounds nothing is culled by position, which makes this the reference order to filter.
  list.SortedItems(all);
  std::vector<DrawHandle> kept;
  for (DrawHandle h : all) {
    if (shown(h)) kept.push_back(h);
  }
  EXPECT_EQ(order, kept);
}

// Hiding keeps the item in the list and its handle usable, so size still counts b. Removing ends
// the handle: any later use of c throws, a second Remove included.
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
  // The next check proves something only if both numbers coincide, hence the ASSERT.
  ASSERT_EQ(label.index, a.index);    // same slot number in the text labels ...
  EXPECT_THROW(list.text(a), Error);  // ... yet a sprite's handle does not reach the label
  EXPECT_NO_THROW(list.text(label));
}

// All keys are (0, 0), so insertion order breaks the tie. Using the slot index instead would put
// third, which sits in the first slot, beneath second.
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
  // The items are moved into the list, so from here on they are read through their handles.
  const DrawHandle ph = list.Add(std::move(p));
  const DrawHandle th = list.Add(std::move(t));
  list.Advance(0.25f);
  EXPECT_TRUE(list.particles(ph).burst.alive());
  EXPECT_EQ(list.trail(th).trail.points().size(), 2u);
  // 0.25 + 0.3 = 0.55 passes the lifetime of 0.5 for both kinds.
  list.Advance(0.3f);
  EXPECT_FALSE(list.particles(ph).burst.alive());
  EXPECT_TRUE(list.trail(th).trail.points().empty());
}

}  // namespace
}  // namespace engine
