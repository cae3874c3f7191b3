/*
 * Tests crates, power-up boxes, medical boxes, bee boxes and the floating score text through their
 * views. The tests create entities, run a frame so that the views are linked, and then hit a view
 * directly or send its trigger event by hand. Results are read from the tank's components and
 * record, and from the entities that a hit or pickup creates, found by their asset name. One test
 * leaves the trigger to the physics step, and another reads the pickup back from a trace file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "common/temp_dir.h"
#include "engine/ecs/group.h"
#include "engine/scene/scene_object.h"
#include "engine/world/text_label_renderer.h"
#include "game/entity/game_entity.h"
#include "game/entity/game_matcher.h"
#include "game/presentation/bee_box_view.h"
#include "game/presentation/box_view.h"
#include "game/presentation/fly_score.h"
#include "game/presentation/medi_box_view.h"
#include "game/shell/game_trace.h"
#include "view_fixture.h"

namespace {

class BoxAndPickupTest : public ViewFixture {
 protected:
  // The entities that currently ask for template `asset`.
  int CountAsset(const std::string& asset) {
    // An entity marked destroyed can still be in the group, so the loop leaves it out of the
    // count.
    int n = 0;
    for (engine::ecs::Entity* raw : *contexts().game.GetGroup(GameMatcher::TempAsset())) {
      auto* e = static_cast<GameEntity*>(raw);
      if (!e->hasDestroyed() && e->tempAsset()->name == asset) ++n;
    }
    return n;
  }
  // Returns the first match in group order, or null. Unlike CountAsset, it also returns an entity
  // that is already marked destroyed.
  GameEntity* FindAsset(const std::string& asset) {
    for (engine::ecs::Entity* raw : *contexts().game.GetGroup(GameMatcher::TempAsset())) {
      auto* e = static_cast<GameEntity*>(raw);
      if (e->tempAsset()->name == asset) return e;
    }
    return nullptr;
  }
  // The tank's collider touches the pickup's trigger, as the physics pass reports it.
  static void Touch(GameEntity* pickup, GameEntity* tank, const std::string& tag = "Tank") {
    // The event carries the tank's child object and not its root, so the pickup has to find its
    // way from the child to the tank. Both entities must already have their views, because ViewOf
    // is used here without a check.
    engine::SceneObject* collider = ViewOf(tank)->viewObject()->FindChild("father");
    ViewOf(pickup)->viewObject()->SendTriggerEnter2D({collider, tag, collider->instanceId()});
  }
};

TEST_F(BoxAndPickupTest, ACrateCracksOnItsFirstHitAndBreaksOnItsSecondWhateverTheAttack) {
  GameEntity* player = Player({0, -3});
  GameEntity* crate = entities->CreateBoxEntiy({0, 3});
  RunFrames(1);
  auto* view = ViewOf<BoxView>(crate);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->cracked());
  EXPECT_TRUE(view->boxspr1->activeSelf());

  // An attack of 999 leaves hp at 1, and the attack of 0 further down still breaks the crate: hits
  // are counted and the attack value plays no part.
  view->UnderAttack(player, 999);
  EXPECT_EQ(crate->box()->hp, 1);
  EXPECT_TRUE(view->cracked());
  EXPECT_FALSE(view->boxspr1->activeSelf());
  EXPECT_FALSE(crate->hasDestroyed());

  const int score = Record(player).Score;
  view->UnderAttack(player, 0);
  EXPECT_TRUE(crate->hasDestroyed());
  EXPECT_EQ(Record(player).Score, score + 10);
  EXPECT_EQ(Record(player).CurrentExp, 10);
  EXPECT_EQ(CountAsset("boom_30"), 1);  // the crate explosion
  GameEntity* text = FindAsset("FlyScore");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->skinName()->value, "+10 exp");

  view->UnderAttack(player, 5);  // a broken crate takes no further hits
  EXPECT_EQ(crate->box()->hp, 0);
  EXPECT_EQ(Record(player).Score, score + 10);
}

TEST_F(BoxAndPickupTest, TheFloatingTextShowsItsInfoForOneSecondThenGoesBackToItsPool) {
  GameEntity* text = contexts().game.CreateEntity();
  text->AddSkinName("+300 exp");
  text->AddPosition({4, 5});
  text->AddTempAsset("FlyScore");
  RunFrames(1);
  auto* view = ViewOf<FlyScore>(text);
  ASSERT_NE(view, nullptr);
  // The scene object is kept in its own variable because it goes back to the pool and is still
  // checked after that.
  engine::SceneObject* obj = view->viewObject();
  ASSERT_NE(view->txt, nullptr);
  EXPECT_EQ(view->txt->text, "+300 exp");
  EXPECT_FLOAT_EQ(obj->position().x, 4.0f);
  RunFrames(30);
  EXPECT_GT(view->panel->localPosition().y, 0.0f);  // it rises
  EXPECT_FALSE(text->hasDestroyed());
  // 31 frames have run, about half a second; 32 more make 63, just past the 60 frames of one
  // second.
  RunFrames(32);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(views->PoolCount("FlyScore"), 1u);
}

TEST_F(BoxAndPickupTest, EachPowerUpBoxGivesItsEffectOnceAndOnlyThePlayerGetsTheAura) {
  // per picks the kind of box, aura is the asset that its effect on the player shows, and applied
  // checks that the tank received the matching component with its values.
  struct Case {
    int per;
    const char* aura;
    std::function<bool(GameEntity*)> applied;
  };
  const Case cases[] = {
      {15, "buffer_6",
       [](GameEntity* t) {
         return t->hasSpeedTool() && t->speedTool()->delay == 5.0f &&
                t->speedTool()->addValue == 2.0f;
       }},
      {25, "buffer_5",
       [](GameEntity* t) {
         return t->hasAtkSpeedTool() && t->atkSpeedTool()->delay == 10.0f &&
                t->atkSpeedTool()->addValue == 10.0f;
       }},
      {35, "buffer_4",
       [](GameEntity* t) {
         return t->hasAtkRangeTool() && t->atkRangeTool()->delay == 10.0f &&
                t->atkRangeTool()->addValue == 3.0f;
       }},
      {45, "buffer_3",
       [](GameEntity* t) { return t->hasMutiWeaponTool() && t->mutiWeaponTool()->delay == 10.0f; }},
  };
  GameEntity* player = Player({0, 0});
  GameEntity* opponent = Opponent({20, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.per);
    for (GameEntity* tank : {player, opponent}) {
      GameEntity* box = entities->CreateBufferBoxEntiy({5, 5}, c.per);
      RunFrames(1);
      // The player collects first, and that aura may still be alive when the opponent's turn
      // comes, so the count is compared with this baseline and not with zero.
      const int aurasBefore = CountAsset(c.aura);
      Touch(box, tank);
      Touch(box, tank);  // the second collider of the same tank
      EXPECT_TRUE(c.applied(tank));
      EXPECT_TRUE(box->hasDestroyed());
      // An exact difference also covers the second touch: had it been accepted, the player's count
      // would have grown by two.
      EXPECT_EQ(CountAsset(c.aura), aurasBefore + (tank == player ? 1 : 0));
      RunFrames(1);
    }
  }
}

TEST_F(BoxAndPickupTest, AMedicalBoxHealsThirtyPercentRoundedDownNeverAboveMaximum) {
  GameEntity* tank = Opponent({0, 0});
  TempTankData& r = Record(tank);
  // The product is rounded down: a MaxHp of 55, for example, gives 16.5 and so a heal of 16.
  const int heal = static_cast<int>(std::floor(r.MaxHp * 0.3));
  struct Case {
    int hp;
    int expected;
  };
  // The cases are a full heal from 1, a heal cut off at the maximum with one point missing, and a
  // tank that has nothing to heal.
  const Case cases[] = {{1, 1 + heal}, {r.MaxHp - 1, r.MaxHp}, {r.MaxHp, r.MaxHp}};
  for (const Case& c : cases) {
    r.Hp = c.hp;
    GameEntity* box = entities->CreateBufferBoxEntiy({2, 2}, 5);  // 1..10: medical
    RunFrames(1);
    Touch(box, tank);
    EXPECT_EQ(r.Hp, c.expected) << "from " << c.hp;
    EXPECT_TRUE(tank->hasUpdateVehicleUI());
    RunFrames(1);
  }
}

TEST_F(BoxAndPickupTest, APickupIsTracedWithTheTankTheBoxAndThePowerUp) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "trace.jsonl").string();
  ASSERT_TRUE(GameTrace::Open(file));
  GameEntity* tank = Player({0, 0});
  GameEntity* box = entities->CreateBufferBoxEntiy({3, 3}, 15);
  RunFrames(1);
  // Both ids are taken before the touch, while the box is still a live entity.
  const int tankId = GameTrace::IdOf(tank);
  const int boxId = GameTrace::IdOf(box);
  Touch(box, tank);
  // The trace is closed before it is read, so that no line is still waiting in a buffer.
  GameTrace::Close();
  std::ifstream in(file);
  std::string line;
  bool found = false;
  while (std::getline(in, line)) {
    // Other events may share the trace, so lines of a different kind are passed over, and found
    // makes sure that at least one pickup was checked.
    if (line.find("\"ev\":\"pickup\"") == std::string::npos) continue;
    found = true;
    EXPECT_NE(line.find("\"id\":" + std::to_string(tankId)), std::string::npos) << line;
    EXPECT_NE(line.find("\"box\":" + std::to_string(boxId)), std::string::npos) << line;
    EXPECT_NE(line.find("\"buffer\":\"SPEED\""), std::string::npos) << line;
  }
  EXPECT_TRUE(found);
}

TEST_F(BoxAndPickupTest, OnlyTanksCollectAndAnUncollectedBoxGoesAfterFortySeconds) {
  GameEntity* tank = Opponent({0, 0});
  GameEntity* box = entities->CreateBufferBoxEntiy({10, 10}, 15);  // out of the tank's reach
  RunFrames(1);
  // The same collider with another tag gives nothing, so it is the tag that decides who may
  // collect.
  Touch(box, tank, "Bullet");
  EXPECT_FALSE(box->hasDestroyed());
  EXPECT_FALSE(tank->hasSpeedTool());

  auto* view = ViewOf<MediBoxView>(box);
  view->tempTime = 39.95f;  // as if the box had waited that long
  // One frame brings the wait to about 39.97 s, still under 40; the three frames after it bring it
  // to about 40.02 s and end it.
  RunFrames(1);
  EXPECT_FALSE(box->hasDestroyed());
  RunFrames(3);
  EXPECT_TRUE(box->hasDestroyed() || !box->hasBufferBox());  // marked, or already recycled
  EXPECT_FALSE(view->viewObject()->activeSelf());
}

TEST_F(BoxAndPickupTest, ThePhysicsTriggerPassCollectsABoxDroppedOnATank) {
  GameEntity* tank = Opponent({-10, -10});
  // The box lies half a unit below the tank's position, near enough for the colliders to meet, and
  // no trigger is sent by hand.
  GameEntity* box = entities->CreateBufferBoxEntiy({-10, -10.5f}, 45);
  RunFrames(3);  // linked, then the physics step meets the tank's colliders
  EXPECT_TRUE(tank->hasMutiWeaponTool());
  EXPECT_TRUE(box->hasDestroyed() || !box->hasBufferBox());
}

TEST_F(BoxAndPickupTest, ABeeBoxGivesItsExperienceToTheFirstTankOnlyThenFliesIntoIt) {
  GameEntity* first = Opponent({0, 0});
  GameEntity* second = Opponent({3, 0});
  GameEntity* bee = entities->CreateBeeBoxEntiy({10, 10});  // out of both tanks' reach
  RunFrames(1);
  const int score = Record(first).Score;
  auto* view = ViewOf<BeeBoxView>(bee);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->_canCollision);
  Touch(bee, first);
  // No frame runs between the two touches, so the box must close itself to other tanks inside the
  // first one and cannot wait for its flight to begin.
  Touch(bee, second);
  EXPECT_EQ(Record(first).CurrentExp, 10);
  EXPECT_EQ(Record(first).Score, score);  // experience only
  EXPECT_EQ(Record(second).CurrentExp, 0);
  EXPECT_FALSE(bee->hasDestroyed());  // it flies to the tank first
  engine::SceneObject* obj = view->viewObject();
  RunFrames(36);  // 0.6 s: the 0.5 s flight is over
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FLOAT_EQ(obj->localScale().x, 1.0f);  // reset for its next use
}

}  // namespace
