/*
 * Tests a service that creates objects by registered class name and takes them back for reuse. The
 * registry is static and is cleared around every test, while the pools belong to the service
 * instance, so each test starts with the same names and empty pools. A spawn takes from the pool
 * before it creates, and a return finds the pool from the object's own class. Logic objects and
 * screens are registered and pooled apart.
 */
#include "game/presentation/pool_service.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.h"

namespace {

class Mover : public BaseItem {
 public:
  // Gives a test something to change, so that it can see whether the pool resets a returned
  // object.
  int uses = 0;
};
class Shooter : public BaseItem {};
class Stray : public BaseItem {};  // never registered
class Coins : public GUIViewBase {};

class PoolServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PoolService::ClearRegistry();
    PoolService::RegisterClass<Mover>("Mover");
    PoolService::RegisterClass<Shooter>("Shooter");
    PoolService::RegisterUIClass<Coins>("Coins");
  }
  void TearDown() override { PoolService::ClearRegistry(); }
  PoolService pools{nullptr, nullptr};
};

TEST_F(PoolServiceTest, AReturnedObjectIsReusedAsItWasLeftFirstInFirstOut) {
  auto* a = pools.Spawn<Mover>("Mover");
  auto* b = pools.Spawn<Mover>("Mover");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  a->uses = 7;
  pools.Destroy(a);
  pools.Destroy(b);
  EXPECT_EQ(pools.PoolCount("Mover"), 2u);
  EXPECT_EQ(pools.Spawn("Mover"), a);  // the first returned comes back first
  EXPECT_EQ(a->uses, 7);               // not reset: its user re-initialises it
  EXPECT_EQ(pools.Spawn("Mover"), b);
  // Four spawns have been made, but the last two were served from the pool, so only two objects
  // were created.
  EXPECT_EQ(pools.createdCount(), 2u);
  EXPECT_NE(pools.Spawn("Mover"), nullptr);  // empty pool: a new one
  EXPECT_EQ(pools.createdCount(), 3u);
}

TEST_F(PoolServiceTest, ObjectsGoBackToThePoolOfTheirOwnClass) {
  BaseItem* shooter = pools.Spawn("Shooter");
  EXPECT_NE(dynamic_cast<Shooter*>(shooter), nullptr);
  EXPECT_EQ(pools.Spawn<Mover>("Shooter"), nullptr);  // a typed spawn of the wrong class
  pools.Destroy(shooter);
  // A count of 1 also shows that the refused typed spawn left no object of its own in the pool.
  EXPECT_EQ(pools.PoolCount("Shooter"), 1u);
  EXPECT_EQ(pools.PoolCount("Mover"), 0u);
  EXPECT_EQ(PoolService::ClassNameOf(*shooter), "Shooter");
}

TEST_F(PoolServiceTest, ReturningAnObjectTwiceDoesNotHandItToTwoUsers) {
  BaseItem* a = pools.Spawn("Mover");
  pools.Destroy(a);
  pools.Destroy(a);
  EXPECT_EQ(pools.PoolCount("Mover"), 1u);
  EXPECT_EQ(pools.Spawn("Mover"), a);
  // If the pool held the object twice, this second spawn would return it again while its first
  // user still had it.
  EXPECT_NE(pools.Spawn("Mover"), a);
}

TEST_F(PoolServiceTest, UnknownClassesAreRefusedWithTheirName) {
  try {
    pools.Spawn("BoomLogic9");
    FAIL() << "expected an error";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("'BoomLogic9'"), std::string::npos) << e.what();
  }
  Stray stray;
  // stray lives on the stack, so a pool that accepted it would be left with a dangling pointer;
  // the error has to come before it is stored.
  EXPECT_THROW(pools.Destroy(&stray), engine::Error);
  pools.Destroy(nullptr);  // nothing
  // A name stays bound to its first class, and binding it to a different one is an error.
  EXPECT_THROW(PoolService::RegisterClass<Shooter>("Mover"), engine::Error);
  PoolService::RegisterClass<Mover>("Mover");  // the same pair again is harmless
  EXPECT_TRUE(PoolService::IsClassRegistered("Mover"));
}

TEST_F(PoolServiceTest, ScreenObjectsHaveTheirOwnPools) {
  GUIViewBase* coins = pools.SpawnUI("Coins");
  ASSERT_NE(dynamic_cast<Coins*>(coins), nullptr);
  pools.DestroyUI(coins);
  EXPECT_EQ(pools.UIPoolCount("Coins"), 1u);
  EXPECT_EQ(pools.PoolCount("Coins"), 0u);
  EXPECT_EQ(pools.SpawnUI("Coins"), coins);
  EXPECT_THROW(pools.SpawnUI("Mover"), engine::Error);  // a logic class is not a screen
}

}  // namespace
