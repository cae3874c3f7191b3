#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/ecs/entity.h"
#include "test_context.h"

using namespace ecs_test;
using engine::ecs::Entity;

namespace {

class EntityTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::ecs::Context> ctx = MakeContext();
};

// Runs `f`, expects engine::Error, and returns its message and hint.
template <typename F>
std::pair<std::string, std::string> ErrorOf(F&& f) {
  try {
    f();
  } catch (const engine::Error& e) {
    return {e.what(), e.hint()};
  }
  ADD_FAILURE() << "no engine::Error raised";
  return {};
}

TEST_F(EntityTest, AddingAPresentComponentNamesContextEntityAndComponent) {
  Entity* e = ctx->CreateEntity();
  ctx->CreateEntity();
  Entity* third = ctx->CreateEntity();
  AddPosition(*third, 1, 2);
  auto [message, hint] = ErrorOf([&] { AddPosition(*third, 3, 4); });
  EXPECT_NE(message.find("Test entity #2"), std::string::npos) << message;
  EXPECT_NE(message.find("'Position'"), std::string::npos) << message;
  EXPECT_FALSE(hint.empty());
  // The first value stays.
  EXPECT_EQ(third->Get<Position>(kPosition)->x, 1);
  EXPECT_FALSE(e->HasComponent(kPosition));
}

TEST_F(EntityTest, RemovingAnAbsentComponentNamesContextEntityAndComponent) {
  Entity* e = ctx->CreateEntity();
  AddSpeed(*e, 1);
  auto [message, hint] = ErrorOf([&] { e->RemoveComponent(kHealth); });
  EXPECT_NE(message.find("Test entity #0"), std::string::npos) << message;
  EXPECT_NE(message.find("'Health'"), std::string::npos) << message;
  EXPECT_FALSE(hint.empty());
  EXPECT_TRUE(e->HasComponent(kSpeed));
}

TEST_F(EntityTest, UsingADestroyedEntityIsAnError) {
  Entity* e = ctx->CreateEntity();
  e->Retain();  // keep it from reuse so the pointer stays this destroyed entity
  e->Destroy();
  EXPECT_FALSE(e->isEnabled());
  auto [message, hint] = ErrorOf([&] { AddPosition(*e, 0, 0); });
  EXPECT_NE(message.find("destroyed"), std::string::npos) << message;
  EXPECT_THROW(e->Destroy(), engine::Error);
  // The refused instance went back to the pool rather than being lost.
  EXPECT_EQ(ctx->componentPoolCount(kPosition), 1);
  e->Release();
}

TEST_F(EntityTest, FailedAddKeepsThePoolWhole) {
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 1, 1);
  EXPECT_THROW(AddPosition(*e, 2, 2), engine::Error);
  EXPECT_EQ(ctx->componentPoolCount(kPosition), 1);
  // Adding the very instance the entity holds is refused too, and that instance must stay out
  // of the pool: otherwise the next entity would be handed a record still in use.
  auto* held = e->Get<Position>(kPosition);
  EXPECT_THROW(e->AddComponent(kPosition, held), engine::Error);
  EXPECT_EQ(ctx->componentPoolCount(kPosition), 1);
  Entity* other = ctx->CreateEntity();
  AddPosition(*other, 3, 3);
  AddPosition(*ctx->CreateEntity(), 4, 4);
  EXPECT_EQ(held->x, 1);
  EXPECT_NE(other->Get<Position>(kPosition), held);
}

TEST_F(EntityTest, ReplaceAddsWhenAbsentAndSwapsWhenPresent) {
  Entity* e = ctx->CreateEntity();
  ReplacePosition(*e, 1, 2);
  ASSERT_TRUE(e->HasComponent(kPosition));
  auto* first = e->Get<Position>(kPosition);
  EXPECT_EQ(first->y, 2);
  ReplacePosition(*e, 5, 6);
  auto* second = e->Get<Position>(kPosition);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->x, 5);
  // The replaced instance is the spare the next CreateComponent returns.
  EXPECT_EQ(ctx->componentPoolCount(kPosition), 1);
  EXPECT_EQ(ctx->CreateComponent<Position>(kPosition), first);
}

TEST_F(EntityTest, ReplacingWithTheSameInstanceDoesNotPoolIt) {
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 1, 2);
  auto* c = e->Get<Position>(kPosition);
  e->ReplaceComponent(kPosition, c);
  EXPECT_EQ(e->Get<Position>(kPosition), c);
  EXPECT_EQ(ctx->componentPoolCount(kPosition), 0);
}

TEST_F(EntityTest, PoolsArePerIndexAndReuseRemovedInstances) {
  Entity* a = ctx->CreateEntity();
  AddPosition(*a, 1, 1);
  AddSpeed(*a, 3);
  auto* pos = a->Get<Position>(kPosition);
  auto* speed = a->Get<Speed>(kSpeed);
  a->RemoveAllComponents();
  EXPECT_EQ(a->componentCount(), 0);
  EXPECT_EQ(ctx->componentPoolCount(kPosition), 1);
  EXPECT_EQ(ctx->componentPoolCount(kSpeed), 1);
  Entity* b = ctx->CreateEntity();
  AddSpeed(*b, 4);
  AddPosition(*b, 2, 2);
  EXPECT_EQ(b->Get<Speed>(kSpeed), speed);
  EXPECT_EQ(b->Get<Position>(kPosition), pos);
  EXPECT_EQ(b->Get<Position>(kPosition)->x, 2);
  // Empty pool: a fresh instance.
  Entity* c = ctx->CreateEntity();
  AddPosition(*c, 0, 0);
  EXPECT_NE(c->Get<Position>(kPosition), pos);
}

TEST_F(EntityTest, DestroyedEntityIsReusedOnlyWhenNothingRetainsIt) {
  Entity* a = ctx->CreateEntity();
  AddPosition(*a, 1, 1);
  a->Retain();
  a->Destroy();
  EXPECT_EQ(ctx->count(), 0);
  EXPECT_EQ(ctx->retainedEntitiesCount(), 1);
  EXPECT_EQ(ctx->reusableEntitiesCount(), 0);
  Entity* b = ctx->CreateEntity();
  EXPECT_NE(a, b);  // still retained: not handed out again
  a->Release();
  EXPECT_EQ(ctx->retainedEntitiesCount(), 0);
  EXPECT_EQ(ctx->reusableEntitiesCount(), 1);
  Entity* c = ctx->CreateEntity();
  EXPECT_EQ(c, a);
  EXPECT_TRUE(c->isEnabled());
  EXPECT_EQ(c->componentCount(), 0);
  EXPECT_FALSE(c->HasComponent(kPosition));
  EXPECT_EQ(c->creationIndex(), 2);  // a new identity for the new life
  EXPECT_EQ(c->retainCount(), 1);
}

TEST_F(EntityTest, OverReleaseIsAnError) {
  Entity* e = ctx->CreateEntity();
  e->Release();  // drops the context's own retain
  EXPECT_THROW(e->Release(), engine::Error);
}

TEST_F(EntityTest, ContextKeepsLiveEntitiesInCreationOrder) {
  std::vector<Entity*> made;
  for (int i = 0; i < 5; ++i) made.push_back(ctx->CreateEntity());
  made[1]->Destroy();
  made[3]->Destroy();
  std::vector<Entity*> live;
  ctx->GetEntities(live);
  EXPECT_EQ(live, (std::vector<Entity*>{made[0], made[2], made[4]}));
  EXPECT_TRUE(ctx->HasEntity(made[2]));
  EXPECT_FALSE(ctx->HasEntity(made[1]));
  ctx->DestroyAllEntities();
  EXPECT_EQ(ctx->count(), 0);
  EXPECT_EQ(ctx->reusableEntitiesCount(), 5);
}

TEST_F(EntityTest, ToStringListsComponents) {
  Entity* e = ctx->CreateEntity();
  AddSpeed(*e, 1);
  AddPosition(*e, 0, 0);
  EXPECT_EQ(e->ToString(), "Test entity #0 (Position, Speed)");
}

TEST_F(EntityTest, OutOfRangeIndexIsAnError) {
  Entity* e = ctx->CreateEntity();
  EXPECT_THROW(e->RemoveComponent(kTotal), engine::Error);
  EXPECT_THROW(ctx->CreateComponent<Position>(-1), engine::Error);
  EXPECT_FALSE(e->HasComponent(99));
  EXPECT_EQ(e->GetComponent(99), nullptr);
}

}  // namespace

namespace {

// One record type for every index of a context with more components than fit one mask word.
struct Slot : engine::ecs::IComponent {
  int value = 0;
};

class WideEntityTest : public ::testing::Test {
 protected:
  static constexpr int kWide = 100;
  std::unique_ptr<engine::ecs::Context> ctx = std::make_unique<engine::ecs::Context>(
      kWide, 0, engine::ecs::ContextInfo{"Wide", {}, {}}, nullptr);

  void Add(Entity& e, int index) {
    auto* c = ctx->CreateComponent<Slot>(index);
    c->value = index;
    e.AddComponent(index, c);
  }
  // Every index agrees with `expected`, and each present component is the one added there.
  void ExpectHolds(const Entity& e, const std::vector<bool>& expected) {
    int count = 0;
    for (int index = 0; index < kWide; ++index) {
      SCOPED_TRACE(index);
      ASSERT_EQ(e.HasComponent(index), expected[static_cast<std::size_t>(index)]);
      if (!expected[static_cast<std::size_t>(index)]) {
        EXPECT_EQ(e.GetComponent(index), nullptr);
        continue;
      }
      ++count;
      ASSERT_NE(e.Get<Slot>(index), nullptr);
      EXPECT_EQ(e.Get<Slot>(index)->value, index);
    }
    EXPECT_EQ(e.componentCount(), count);
  }
};

// Components added and removed in scattered order, on both sides of index 64, past the few an
// entity keeps inside itself: every lookup still finds its own component.
TEST_F(WideEntityTest, LookupsStayRightThroughScatteredAddsAndRemoves) {
  Entity* e = ctx->CreateEntity();
  std::vector<bool> expected(kWide, false);
  std::vector<int> order;
  for (int i = 0; i < kWide; ++i) order.push_back((i * 37 + 11) % kWide);  // a permutation
  for (int index : order) {
    Add(*e, index);
    expected[static_cast<std::size_t>(index)] = true;
    if (index % 9 == 0) ExpectHolds(*e, expected);
  }
  ExpectHolds(*e, expected);
  for (std::size_t i = 0; i < order.size(); i += 2) {
    e->RemoveComponent(order[i]);
    expected[static_cast<std::size_t>(order[i])] = false;
  }
  ExpectHolds(*e, expected);
  // Replacing in the middle keeps the neighbours.
  auto* fresh = ctx->CreateComponent<Slot>(order[1]);
  fresh->value = order[1];
  e->ReplaceComponent(order[1], fresh);
  EXPECT_EQ(e->GetComponent(order[1]), fresh);
  ExpectHolds(*e, expected);

  // The same object in its next life starts empty and fills again.
  e->Destroy();
  Entity* again = ctx->CreateEntity();
  ASSERT_EQ(again, e);
  std::vector<bool> none(kWide, false);
  ExpectHolds(*again, none);
  for (int index : {99, 0, 64, 63}) {
    Add(*again, index);
    none[static_cast<std::size_t>(index)] = true;
  }
  ExpectHolds(*again, none);
  EXPECT_EQ(again->ToString(), "Wide entity #1 (#0, #63, #64, #99)");
}

TEST(ContextLimitsTest, ComponentCountMustFitTheMasks) {
  EXPECT_THROW(engine::ecs::Context(engine::ecs::kMaxComponents + 1, 0, {"Big", {}, {}}, nullptr),
               engine::Error);
  EXPECT_THROW(engine::ecs::Context(-1, 0, {"Negative", {}, {}}, nullptr), engine::Error);
  engine::ecs::Context widest(engine::ecs::kMaxComponents, 0, {"Widest", {}, {}}, nullptr);
  Entity* e = widest.CreateEntity();
  const int last = engine::ecs::kMaxComponents - 1;
  e->AddComponent(last, widest.CreateComponent<Slot>(last));
  e->AddComponent(0, widest.CreateComponent<Slot>(0));
  EXPECT_TRUE(e->HasComponent(last));
  EXPECT_FALSE(e->HasComponent(last + 1));
  e->Destroy();
  EXPECT_EQ(widest.componentPoolCount(last), 1);
}

}  // namespace
