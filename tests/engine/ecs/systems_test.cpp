/*
 * Covers reactive systems and features. A reactive system collects entities as their components
 * change, and Execute then filters them and hands the remaining ones over in a single call; the
 * tests look at what is collected, when the filter applies and how long entities are held. The
 * systems are constructed before the changes they should see. The feature test uses small logging
 * systems whose shared string shows the order of the steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ecs/feature.h"
#include "engine/ecs/reactive_system.h"
#include "test_context.h"

using namespace ecs_test;
using engine::ecs::Entity;
using engine::ecs::Matcher;

namespace {

// Collects Position additions; passes entities that still have Position and no Tag.
class MoveSystem : public engine::ecs::ReactiveSystem<Entity> {
 public:
  explicit MoveSystem(engine::ecs::Context& ctx)
      : ReactiveSystem(ctx, Matcher::AllOf({kPosition})) {}

  // One entry for each ExecuteCollected call, so its size counts the runs that had something to
  // do.
  std::vector<std::vector<Entity*>> runs;
  // Optional hook for a test to act in the middle of a run. It is called after the run is
  // recorded, so a hook that throws still leaves its entry in runs.
  std::function<void(Entity&)> onEach;

 protected:
  bool Filter(Entity& e) override { return e.HasComponent(kPosition) && !e.HasComponent(kTag); }
  void ExecuteCollected(std::vector<Entity*>& entities) override {
    runs.push_back(entities);
    for (Entity* e : entities) {
      // Calling an empty std::function throws, so tests that set no hook depend on this check.
      if (onEach) onEach(*e);
    }
  }
};

TEST(ReactiveSystemTest, RunsOverEachCollectedEntityOnceInOrder) {
  auto ctx = MakeContext();
  MoveSystem system(*ctx);
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  AddPosition(*b, 0, 0);
  AddPosition(*a, 0, 0);
  // b is already collected: it must neither appear twice nor lose its place before a.
  ReplacePosition(*b, 1, 1);
  system.Execute();
  ASSERT_EQ(system.runs.size(), 1u);
  EXPECT_EQ(system.runs[0], (std::vector<Entity*>{b, a}));
  system.Execute();  // nothing new: no call
  EXPECT_EQ(system.runs.size(), 1u);
}

TEST(ReactiveSystemTest, FilterRechecksAtRunTime) {
  auto ctx = MakeContext();
  MoveSystem system(*ctx);
  Entity* removed = ctx->CreateEntity();
  Entity* tagged = ctx->CreateEntity();
  Entity* kept = ctx->CreateEntity();
  // All three are collected here. By the time of the run one has lost Position and one has gained
  // Tag, so each fails a different half of Filter.
  for (Entity* e : {removed, tagged, kept}) AddPosition(*e, 0, 0);
  removed->RemoveComponent(kPosition);
  AddTag(*tagged);
  system.Execute();
  ASSERT_EQ(system.runs.size(), 1u);
  EXPECT_EQ(system.runs[0], (std::vector<Entity*>{kept}));
  // Filtered-out entities are not kept for later either.
  tagged->RemoveComponent(kTag);
  // tagged would pass the filter now, so a second run here would mean it had been held back.
  system.Execute();
  EXPECT_EQ(system.runs.size(), 1u);
}

TEST(ReactiveSystemTest, ChangesDuringExecuteAreCollectedForNextRun) {
  auto ctx = MakeContext();
  MoveSystem system(*ctx);
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 0, 0);
  int calls = 0;
  system.onEach = [&](Entity& x) {
    // A replacement is collected as well. Limiting it to the first call ends the chain; otherwise
    // every run would leave work for the next.
    if (++calls == 1) ReplacePosition(x, 9, 9);
  };
  system.Execute();
  EXPECT_EQ(system.runs.size(), 1u);
  // The entity collected during the run survives the end of that run, so the collected set must be
  // emptied before the entities are handled, not after.
  EXPECT_EQ(system.collector().count(), 1);
  system.Execute();
  EXPECT_EQ(system.runs.size(), 2u);
  EXPECT_EQ(calls, 2);
}

TEST(ReactiveSystemTest, AnErrorPropagatesDropsTheRunAndReleasesEntities) {
  auto ctx = MakeContext();
  MoveSystem system(*ctx);
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  AddPosition(*a, 0, 0);
  AddPosition(*b, 0, 0);
  std::vector<Entity*> seen;
  system.onEach = [&](Entity& x) {
    seen.push_back(&x);
    // Throws on the first entity, so b is never reached.
    throw std::runtime_error("listener failed");
  };
  EXPECT_THROW(system.Execute(), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<Entity*>{a}));
  EXPECT_EQ(a->retainCount(), 1);  // only the context's hold remains
  EXPECT_EQ(b->retainCount(), 1);
  // Without the hook a further run would succeed and add an entry, so the count of 1 below shows
  // that nothing was left.
  system.onEach = nullptr;
  system.Execute();  // b was dropped, not kept
  EXPECT_EQ(system.runs.size(), 1u);
}

TEST(ReactiveSystemTest, EntitiesAreRetainedWhileTheSystemRuns) {
  auto ctx = MakeContext();
  MoveSystem system(*ctx);
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 0, 0);
  Entity* reusedDuringRun = nullptr;
  system.onEach = [&](Entity& x) {
    // The system still holds x here, so the context cannot hand the same object out again in the
    // next line.
    x.Destroy();
    reusedDuringRun = ctx->CreateEntity();
  };
  system.Execute();
  EXPECT_NE(reusedDuringRun, e);
  EXPECT_EQ(ctx->CreateEntity(), e);  // free again after the run
}

TEST(ReactiveSystemTest, DeactivatedSystemCollectsNothing) {
  auto ctx = MakeContext();
  MoveSystem system(*ctx);
  system.Deactivate();
  AddPosition(*ctx->CreateEntity(), 0, 0);
  system.Execute();
  EXPECT_TRUE(system.runs.empty());
}

// Records its steps into a shared log.
class LoggingSystem : public engine::ecs::IInitializeSystem,
                      public engine::ecs::IExecuteSystem,
                      public engine::ecs::ICleanupSystem {
 public:
  // The log belongs to the caller and must outlive the system.
  LoggingSystem(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
  void Initialize() override { *log_ += "i" + name_; }
  void Execute() override { *log_ += "e" + name_; }
  void Cleanup() override { *log_ += "c" + name_; }

 private:
  std::string name_;
  std::string* log_;
};

// Implements one step only, so a feature has to leave it out of Initialize and Cleanup.
class ExecuteOnly : public engine::ecs::IExecuteSystem {
 public:
  explicit ExecuteOnly(std::string* log) : log_(log) {}
  void Execute() override { *log_ += "eX"; }

 private:
  std::string* log_;
};

TEST(FeatureTest, RunsMembersInOrderForEachStepTheyImplement) {
  std::string log;
  engine::ecs::Feature root("Root");
  root.Emplace<LoggingSystem>("A", &log);
  root.Emplace<ExecuteOnly>(&log);
  // Emplace returns the new member, so the inner feature can be filled after it has been added.
  auto& inner = root.Emplace<engine::ecs::Feature>("Inner");
  inner.Emplace<LoggingSystem>("B", &log);
  inner.Emplace<LoggingSystem>("C", &log);
  root.Emplace<LoggingSystem>("D", &log);
  // Counts direct members only: A, X, Inner and D, but not B and C.
  EXPECT_EQ(root.size(), 4);
  EXPECT_EQ(root.name(), "Root");
  root.Initialize();
  // B and C run at the place of their feature, between A and D.
  EXPECT_EQ(log, "iAiBiCiD");
  log.clear();
  root.Execute();
  EXPECT_EQ(log, "eAeXeBeCeD");
  log.clear();
  root.Cleanup();
  // Cleanup runs in the same order as the other steps, not in reverse.
  EXPECT_EQ(log, "cAcBcCcD");
}

}  // namespace
