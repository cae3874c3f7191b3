/*
 * Tests the singleton that loads prefab templates by key and keeps a pool of inactive scene
 * objects under each key. The fixture resets it around every test and installs its own resources
 * and scene manager, so no template or pooled object carries over. The tests then follow objects
 * through preload, spawn, release and destruction, reading the pool counts between the steps.
 */
#include "game/presentation/assets_manager.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/frame_loop.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace {

class AssetsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetsManager::ResetInstance();
    AssetsManager::GetInstance().Install(resources, scenes);
  }
  void TearDown() override { AssetsManager::ResetInstance(); }

  AssetsManager& assets() { return AssetsManager::GetInstance(); }

  // Members are built in declaration order, and loop, routines, scenes and world each take an
  // earlier one in their constructor, so this order has to stay.
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  engine::World world{loop};
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  const std::string url = "Prefabs/BulletUI/bullet_icon_3";
};

TEST_F(AssetsManagerTest, APreloadStoresTheTemplateAndPoolsOneObjectOncePerKey) {
  auto prefab = assets().PreloadAssets(url, "UI_3");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(assets().CheckAssetObjectExist("UI_3"));
  EXPECT_EQ(assets().GetAssetByKey("UI_3"), prefab);
  EXPECT_EQ(assets().PoolCount("UI_3"), 1u);
  EXPECT_EQ(assets().PreloadAssets(url, "UI_3"), prefab);  // known key: nothing new
  EXPECT_EQ(assets().PoolCount("UI_3"), 1u);
  EXPECT_EQ(assets().GetAssetByKey("UI_4"), nullptr);
  // A failed load throws and must leave no entry behind, or the key would count as known from then
  // on.
  EXPECT_THROW(assets().PreloadAssets("Prefabs/BulletUI/none", "UI_x"), engine::Error);
  EXPECT_FALSE(assets().CheckAssetObjectExist("UI_x"));
}

TEST_F(AssetsManagerTest, SpawnedPreviewsComeFromThePoolAndGoBackOnce) {
  assets().PreloadAssets(url, "UI_3");
  // Reads the pool itself to learn the object's address before the first spawn, which has to
  // return this very object.
  engine::SceneObject* pooled = assets()._prefabPools.TryGet("UI_3")->front().object;
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_EQ(pooled->name(), "UI_3");

  engine::SceneObject* first = assets().SpawnPrefab("UI_3", url);
  EXPECT_EQ(first, pooled);
  EXPECT_TRUE(first->activeSelf());
  engine::SceneObject* second = assets().SpawnPrefab("UI_3", url);  // pool empty: a new one
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->name(), "UI_3");

  assets().ReleaseToPool(first);
  assets().ReleaseToPool(first);  // already there: kept once
  assets().ReleaseToPool(nullptr);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(assets().PoolCount("UI_3"), 1u);

  // A pooled object that was destroyed meanwhile is skipped, not handed out.
  assets().ReleaseToPool(second);
  // Both objects are in the pool here; with first destroyed, the spawn must reach second rather
  // than create a third.
  first->Destroy();
  scenes.FlushDestroyed();
  EXPECT_EQ(assets().SpawnPrefab("UI_3", url), second);
}

TEST_F(AssetsManagerTest, AnUnknownKeyLoadsItsTemplateFromTheUrlOnFirstSpawn) {
  engine::SceneObject* obj = assets().SpawnPrefab("UI_7", "Prefabs/BulletUI/bullet_icon_7");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->name(), "UI_7");
  EXPECT_TRUE(assets().CheckAssetObjectExist("UI_7"));
  // The template is kept, but the object made from it goes straight to the caller, so the count is
  // 0 and not the 1 that a preload leaves.
  EXPECT_EQ(assets().PoolCount("UI_7"), 0u);
}

}  // namespace
