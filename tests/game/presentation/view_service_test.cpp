/*
 * Checks how the view service names templates, pools scene objects, loads and unloads views and
 * caches pictures. The path rule is tested as a plain static function, and the other tests use a
 * started game. Where entities get their views from the systems, a test changes the entity, runs
 * one frame so the systems can act, and then reads the pool and the creation counter. The counter
 * is compared with a value read earlier in the same test, so objects made before that point do not
 * matter.
 */
#include "game/presentation/view_service.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.h"
#include "engine/scene/scene_object.h"
#include "game/entity/game_entity.h"
#include "game/presentation/box_view.h"
#include "view_fixture.h"

namespace {

// A word counts wherever it stands in the name: speed_box goes to Boxes although the word comes
// last. A name with none of the words, such as PotView, falls back to Common.
TEST(ViewFolderRule, FirstWordInOrderPicksTheFolder) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"tank_3", "Prefabs/tanks/tank_3"},
      {"bullet_shell_s", "Prefabs/Bullets/bullet_shell_s"},
      {"boom_30", "Prefabs/Explosions/boom_30"},
      {"speed_box", "Prefabs/Boxes/speed_box"},
      {"firepot_m", "Prefabs/FirePot/firepot_m"},
      {"trail_4", "Prefabs/Tankh/trail_4"},
      {"buffer_2", "Prefabs/Buffers/buffer_2"},
      {"plane_3", "Prefabs/Planes/plane_3"},
      {"tank_dead_fx", "Prefabs/tanks/tank_dead_fx"},  // "tank" comes before "dead"
      {"dead_smoke", "Prefabs/Explosions/dead_smoke"},
      {"PotView", "Prefabs/Common/PotView"},
      {"FlyScore", "Prefabs/Common/FlyScore"},
      {"tank_bullet_hybrid", "Prefabs/tanks/tank_bullet_hybrid"},  // first rule wins
      {"bulletbox", "Prefabs/Bullets/bulletbox"},
      {"Tank_9", "Prefabs/Common/Tank_9"},  // the words are matched as written
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewService::TemplatePath(c.name), c.path) << c.name;
  }
}

using ViewServiceTest = ViewFixture;

TEST_F(ViewServiceTest, PreloadRequestsAddUpAndPooledObjectsCountTowardThem) {
  views->AddPreloadAsset("boom_30", 2);
  views->AddPreloadAsset("boom_30", 2);
  views->AddPreloadAsset("box_2", 1);
  EXPECT_EQ(*views->PreloadAssetsDict.TryGet("boom_30"), 4);
  // The two requests for boom_30 add up to 4 and box_2 adds 1, so the start below has to make 5
  // objects.
  const std::size_t before = views->createdCount();
  views->StartPreloadAssets();
  // The start uses up the requests, so the second start further down sees only the new request of
  // 2.
  EXPECT_TRUE(views->PreloadAssetsDict.empty());
  EXPECT_EQ(views->PoolCount("boom_30"), 4u);
  EXPECT_EQ(views->PoolCount("box_2"), 1u);
  EXPECT_EQ(views->createdCount(), before + 5);
  for (engine::SceneObject* o : *views->pools.TryGet("boom_30")) {
    EXPECT_EQ(o->name(), "boom_30");
    // Pooled objects wait switched off and are switched on again when an entity takes them.
    EXPECT_FALSE(o->activeSelf());
  }

  // A pool of 4 already satisfies a request of 2; a request of 6 adds only 2.
  views->AddPreloadAsset("boom_30", 2);
  views->StartPreloadAssets();
  EXPECT_EQ(views->PoolCount("boom_30"), 4u);
  EXPECT_EQ(views->createdCount(), before + 5);
  // The number is the pool size to reach, not an amount to add: 6 - 4 = 2 new objects, which takes
  // the total from before + 5 to before + 7.
  views->PreloadPrefabs("boom_30", 6);
  EXPECT_EQ(views->PoolCount("boom_30"), 6u);
  EXPECT_EQ(views->createdCount(), before + 7);
}

TEST_F(ViewServiceTest, RecyclingAnEntityReturnsItsObjectAndTheNextEntityReusesIt) {
  GameEntity* crate = entities->CreateBoxEntiy({3, 4});
  RunFrames(1);  // AddViewSystem
  auto* view = ViewOf<BoxView>(crate);
  ASSERT_NE(view, nullptr);
  // This pointer outlives the crate's use of the object, because recycling pools the object
  // instead of destroying it. That lets the test compare it with the next crate's object.
  engine::SceneObject* obj = view->viewObject();
  EXPECT_EQ(obj->name(), "box_2");
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(view->gameEntity(), crate);
  EXPECT_FLOAT_EQ(obj->position().x, 3.0f);
  EXPECT_FLOAT_EQ(obj->position().y, 4.0f);
  const std::size_t made = views->createdCount();

  // The mark alone removes nothing; the view goes away during the next frame.
  crate->AddDestroyed(true);
  RunFrames(1);  // DestroySystem unloads the view
  EXPECT_FALSE(crate->hasView());
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(obj->parent(), nullptr);
  // The back link is cleared too, so a pooled view does not keep pointing at its old entity.
  EXPECT_EQ(view->gameEntity(), nullptr);
  EXPECT_EQ(views->PoolCount("box_2"), 1u);

  GameEntity* next = entities->CreateBoxEntiy({-5, 1});
  RunFrames(1);
  ASSERT_NE(ViewOf(next), nullptr);
  EXPECT_EQ(ViewOf(next)->viewObject(), obj);  // the same object, not a new one
  EXPECT_EQ(views->createdCount(), made);
  EXPECT_EQ(views->PoolCount("box_2"), 0u);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_FLOAT_EQ(obj->position().x, -5.0f);
  EXPECT_FALSE(ViewOf<BoxView>(next)->cracked());  // shown as new, whatever it was before
}

TEST_F(ViewServiceTest, LoadViewPlacesTheObjectUnderTheEntitysViewParent) {
  engine::SceneObject* layer = scenes.CreateObject("objLayer");
  GameEntity* e = contexts().game.CreateEntity();
  e->AddPosition({1, 1});
  // The parent has to be on the entity before LoadView, which reads it while placing the object.
  e->AddViewParent(layer);
  IViewController* view = views->LoadView(&contexts(), e, "box_2");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->viewObject()->parent(), layer);
  EXPECT_EQ(e->view()->instance, view);

  views->UnloadView(e, view);
  EXPECT_EQ(view->viewObject()->parent(), nullptr);
  EXPECT_FALSE(e->hasView());
  // Returning the same object twice pools it once: two entities never share it.
  views->DestroyPoolObject(view->viewObject());
  // UnloadView already put the object in the pool, so the extra return must leave the count at 1.
  EXPECT_EQ(views->PoolCount("box_2"), 1u);
}

TEST_F(ViewServiceTest, AMissingTemplateFailsTheLoadWithItsPath) {
  GameEntity* e = contexts().game.CreateEntity();
  // The message is checked as well as the throw, and FAIL covers the case where LoadView returns
  // normally.
  try {
    views->LoadView(&contexts(), e, "box_nonexistent");
    FAIL() << "expected an error";
  } catch (const engine::Error& error) {
    EXPECT_NE(std::string(error.what()).find("Prefabs/Boxes/box_nonexistent"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(e->hasView());
}

TEST_F(ViewServiceTest, PicturesAreCachedAlsoWhenMissing) {
  const std::string* trail = views->GetSprite("trail", "trail_3");
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(*trail, "Images/Ch/trail_3");
  // This compares addresses, not text: the second call hands out the same stored string.
  EXPECT_EQ(views->GetSprite("trail", "trail_3"), trail);  // the cached entry
  EXPECT_EQ(views->GetSprite("", "Images/Boxes/crate")->c_str(), std::string("Images/Boxes/crate"));

  EXPECT_EQ(views->GetSprite("trail", "trail_99"), nullptr);
  // A missing picture is stored as an entry without a value, so the key is present while the
  // lookup still answers null.
  ASSERT_TRUE(views->_spriteDict.Contains("trail_99"));
  EXPECT_FALSE(views->_spriteDict.TryGet("trail_99")->has_value());
  EXPECT_EQ(views->GetSprite("trail", "trail_99"), nullptr);
}

}  // namespace
