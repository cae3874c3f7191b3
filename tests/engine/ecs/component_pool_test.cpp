#include <gtest/gtest.h>

#include <vector>

#include "engine/ecs/context.h"
#include "engine/ecs/entity.h"

using engine::ecs::Context;
using engine::ecs::Entity;

namespace {

// Counts its lives, so that a test sees every record the pool built destroyed exactly once.
struct Counted : engine::ecs::IComponent {
  static inline int built = 0;
  static inline int destroyed = 0;
  int value = 0;
  std::vector<int> payload = std::vector<int>(4, 7);  // owns memory: a leak or double free shows
  Counted() { ++built; }
  ~Counted() override { ++destroyed; }
};

struct alignas(64) Wide : engine::ecs::IComponent {
  float lanes[16] = {};
};

class ComponentPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted::built = Counted::destroyed = 0; }
  static std::unique_ptr<Context> MakeContext() {
    return std::make_unique<Context>(2, 0, engine::ecs::ContextInfo{"Pool", {}, {}}, nullptr);
  }
};

// A component the game holds stays where it is and keeps its values however many more records
// the pool builds after it, until it is removed.
TEST_F(ComponentPoolTest, HeldComponentsStayPutWhileThePoolGrows) {
  auto ctx = MakeContext();
  Entity* holder = ctx->CreateEntity();
  auto* held = ctx->CreateComponent<Counted>(0);
  held->value = 42;
  holder->AddComponent(0, held);
  std::vector<Counted*> others;
  for (int i = 0; i < 5000; ++i) {
    Entity* e = ctx->CreateEntity();
    auto* c = ctx->CreateComponent<Counted>(0);
    c->value = i;
    e->AddComponent(0, c);
    others.push_back(c);
  }
  EXPECT_EQ(holder->Get<Counted>(0), held);
  EXPECT_EQ(held->value, 42);
  EXPECT_EQ(held->payload, std::vector<int>(4, 7));
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(others[static_cast<std::size_t>(i)]->value, i);
    ASSERT_NE(others[static_cast<std::size_t>(i)], held);
  }
}

// Records in use, spares and records never handed out again are all destroyed with the
// context, once each; an instance made outside the pool and returned to it is left alone.
TEST_F(ComponentPoolTest, TheContextDestroysEveryRecordItBuiltAndNoOther) {
  static Counted outside;
  const int builtBefore = Counted::built;
  {
    auto ctx = MakeContext();
    std::vector<Entity*> entities;
    for (int i = 0; i < 300; ++i) {
      entities.push_back(ctx->CreateEntity());
      entities.back()->AddComponent(0, ctx->CreateComponent<Counted>(0));
    }
    for (std::size_t i = 0; i < entities.size(); i += 3) entities[i]->Destroy();
    Entity* e = ctx->CreateEntity();
    e->AddComponent(1, &outside);
    e->RemoveComponent(1);  // now a spare of index 1
    EXPECT_EQ(ctx->componentPoolCount(1), 1);
    EXPECT_EQ(ctx->CreateComponent<Counted>(1), &outside);
    ctx->CreateEntity()->AddComponent(1, &outside);
    EXPECT_EQ(Counted::built - builtBefore, 300);
    EXPECT_EQ(Counted::destroyed, 0);
  }
  EXPECT_EQ(Counted::destroyed, 300);
}

TEST_F(ComponentPoolTest, OverAlignedRecordsAreAligned) {
  auto ctx = MakeContext();
  for (int i = 0; i < 40; ++i) {
    auto* w = ctx->CreateComponent<Wide>(1);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(w) % alignof(Wide), 0u);
    w->lanes[15] = static_cast<float>(i);
    ctx->CreateEntity()->AddComponent(1, w);
  }
}

}  // namespace
