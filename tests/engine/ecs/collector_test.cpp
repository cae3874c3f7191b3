/*
 * Checks collectors, which watch groups of a context and gather the entities that enter or leave
 * them. A component change updates the group, the group's event reaches the collector, and the
 * entity is kept once and retained until the collector is cleared. That hold matters for reuse:
 * the context hands a destroyed entity out again only when nobody retains it, so several tests
 * read retain counts or compare pointers of newly created entities.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/error.h"
#include "engine/ecs/collector.h"
#include "engine/ecs/group.h"
#include "test_context.h"

using namespace ecs_test;
using engine::ecs::Collector;
using engine::ecs::Entity;
using engine::ecs::GroupEvent;
using engine::ecs::Matcher;

namespace {

// GetCollectedEntities fills the caller's vector; returning it by value lets a test compare order
// and content in one expression.
std::vector<Entity*> Collected(const Collector& c) {
  std::vector<Entity*> out;
  c.GetCollectedEntities(out);
  return out;
}

TEST(CollectorTest, KeepsEachEntityOnceInFirstCollectedOrder) {
  auto ctx = MakeContext();
  auto collector = ctx->CreateCollector(Matcher::AllOf({kPosition}), GroupEvent::Added);
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  // b gets its component first although a was created first, so the expected {b, a} can come only
  // from the order of collecting.
  AddPosition(*b, 0, 0);
  AddPosition(*a, 0, 0);
  ReplacePosition(*b, 1, 1);  // a replacement counts as an addition; b stays first
  ReplacePosition(*a, 1, 1);
  EXPECT_EQ(Collected(*collector), (std::vector<Entity*>{b, a}));
  EXPECT_EQ(collector->count(), 2);
  collector->ClearCollectedEntities();
  EXPECT_EQ(collector->count(), 0);
  ReplacePosition(*a, 2, 2);
  EXPECT_EQ(Collected(*collector), (std::vector<Entity*>{a}));
}

TEST(CollectorTest, EventKindSelectsWhatIsCollected) {
  struct Case {
    GroupEvent event;
    bool afterAdd, afterReplace, afterRemove;
  };
  // A replacement counts as an addition but not as a removal, so the Removed row stays false after
  // it.
  const Case cases[] = {
      {GroupEvent::Added, true, true, false},
      {GroupEvent::Removed, false, false, true},
      {GroupEvent::AddedOrRemoved, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    auto ctx = MakeContext();
    auto collector = ctx->CreateCollector(Matcher::AllOf({kPosition}), c.event);
    Entity* e = ctx->CreateEntity();
    AddPosition(*e, 0, 0);
    EXPECT_EQ(collector->Contains(e), c.afterAdd);
    collector->ClearCollectedEntities();
    ReplacePosition(*e, 1, 1);
    EXPECT_EQ(collector->Contains(e), c.afterReplace);
    // Clearing between the steps makes each check see the latest change alone and not an entity
    // left from the one before.
    collector->ClearCollectedEntities();
    e->RemoveComponent(kPosition);
    EXPECT_EQ(collector->Contains(e), c.afterRemove);
  }
}

TEST(CollectorTest, CollectedEntitiesAreRetainedUntilCleared) {
  auto ctx = MakeContext();
  auto collector = ctx->CreateCollector(Matcher::AllOf({kPosition}), GroupEvent::Removed);
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 0, 0);
  e->Destroy();  // the removal is collected
  ASSERT_TRUE(collector->Contains(e));
  // Destroying the entity gave up the context's hold; the one left is the collector's.
  EXPECT_EQ(e->retainCount(), 1);
  EXPECT_NE(ctx->CreateEntity(), e);  // not reused while collected
  collector->ClearCollectedEntities();
  EXPECT_EQ(e->retainCount(), 0);
  // With the last hold gone the entity returns to the context, which hands out the same object
  // again.
  EXPECT_EQ(ctx->CreateEntity(), e);
}

// One entity released once too often elsewhere makes the clear fail, but the entities after it
// are still let go: none stays retained (and so never reused) behind the error.
TEST(CollectorTest, AFailingReleaseStillLetsTheOthersGo) {
  auto ctx = MakeContext();
  auto collector = ctx->CreateCollector(Matcher::AllOf({kPosition}));
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  Entity* c = ctx->CreateEntity();
  // From here each entity has two holds, one by the context and one by the collector.
  for (Entity* e : {a, b, c}) AddPosition(*e, 0, 0);
  b->Release();
  b->Release();  // the context's hold and the collector's: the collector's release will fail
  EXPECT_THROW(collector->ClearCollectedEntities(), engine::Error);
  EXPECT_EQ(collector->count(), 0);
  // The collector's hold on a and c is gone and the context's remains, although b, which sits
  // between them, raised the error.
  EXPECT_EQ(a->retainCount(), 1);
  EXPECT_EQ(c->retainCount(), 1);
  c->Destroy();
  EXPECT_EQ(ctx->CreateEntity(), c);  // nothing holds it any more
}

TEST(CollectorTest, DeactivateStopsAndClearsActivateResumes) {
  auto ctx = MakeContext();
  auto collector = ctx->CreateCollector(Matcher::AllOf({kPosition}));
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 0, 0);
  collector->Deactivate();
  EXPECT_EQ(collector->count(), 0);
  // Deactivating clears the collection too, so just the context's hold is left.
  EXPECT_EQ(e->retainCount(), 1);
  ReplacePosition(*e, 1, 1);
  EXPECT_EQ(collector->count(), 0);
  collector->Activate();
  ReplacePosition(*e, 2, 2);
  EXPECT_EQ(collector->count(), 1);
}

TEST(CollectorTest, WatchesSeveralGroups) {
  auto ctx = MakeContext();
  // Each group is paired with its own event kind: gaining a position is collected, and so is
  // losing a speed.
  Collector collector(*ctx, {{ctx->GetGroup(Matcher::AllOf({kPosition})), GroupEvent::Added},
                             {ctx->GetGroup(Matcher::AllOf({kSpeed})), GroupEvent::Removed}});
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  AddSpeed(*a, 1);  // added to Speed: not watched
  AddPosition(*b, 0, 0);
  a->RemoveComponent(kSpeed);
  // a was touched first but is collected last, as its speed counts only once it is removed.
  EXPECT_EQ(Collected(collector), (std::vector<Entity*>{b, a}));
}

TEST(CollectorTest, OutlivingItsContextIsHarmless) {
  auto ctx = MakeContext();
  auto collector = ctx->CreateCollector(Matcher::AllOf({kPosition}));
  AddPosition(*ctx->CreateEntity(), 0, 0);
  // The collector still holds an entity at this point. Destroying the context must empty and
  // deactivate it, as the entities go away with the context.
  ctx.reset();
  EXPECT_EQ(collector->count(), 0);
  EXPECT_FALSE(collector->isActive());
  collector.reset();  // must not touch the freed context
}

}  // namespace
