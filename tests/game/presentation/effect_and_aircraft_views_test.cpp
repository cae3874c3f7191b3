/*
 * Tests the views of short-lived effects and of aircraft by running frames and reading their
 * entities and scene objects. An effect is an entity with a position and an asset name; its view
 * is linked in a frame and later ends its part by changing a state, destroying the entity or
 * returning its object to the pool. Many timings are checked as ranges, because linking and
 * physics steps can shift them by a frame or two. The aircraft tests place planes by hand and then
 * look for the parachutes, boxes and missiles that come from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ecs/group.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/battle/logic_base.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_entity.h"
#include "game/entity/game_matcher.h"
#include "game/presentation/air_plane.h"
#include "game/presentation/pot_indicator_view.h"
#include "game/presentation/tail.h"
#include "view_fixture.h"

namespace {

class EffectViewsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The map reaches from -60 to 60 on both axes, which holds the positions used below, out to
    // the supply plane's end point at x = -55.
    services->cameraService->setMapBounds({{-60, -60}, {60, 60}});
  }
  // Returns a separate vector, so a test can mark or change the entities without disturbing the
  // group it is walking through. Entities marked destroyed are included for as long as the group
  // holds them.
  std::vector<GameEntity*> WithAsset(const std::string& asset) {
    std::vector<GameEntity*> found;
    for (engine::ecs::Entity* raw : *contexts().game.GetGroup(GameMatcher::TempAsset())) {
      auto* e = static_cast<GameEntity*>(raw);
      if (e->tempAsset()->name == asset) found.push_back(e);
    }
    return found;
  }
  // Only the components are set here; the view does not exist until a frame has run.
  GameEntity* Effect(const std::string& asset, engine::Vector2 at) {
    GameEntity* e = contexts().game.CreateEntity();
    e->AddPosition(at);
    e->AddTempAsset(asset);
    return e;
  }
  // Frames until `done` holds, up to `limit` (limit + 1 when it never does).
  template <typename F>
  int FramesUntil(F done, int limit) {
    // A frame runs before done is asked, so the smallest result is 1 even if the condition held
    // from the start.
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (done()) return i;
    }
    return limit + 1;
  }
};

TEST_F(EffectViewsTest, ExplosionsAndMuzzleFlashesEndTheirPartOnTime) {
  // A skeletal explosion ends when its "hit" animation (0.45 s) completes.
  GameEntity* skeletal = Effect("boom_1", {5, 5});
  skeletal->AddBoom(AttackState::ATTACKING, nullptr);
  skeletal->AddAnimalName("hit", false);
  // Particle explosions and muzzle flashes end one second after link.
  GameEntity* particles = Effect("boom_30", {-5, 5});
  particles->AddBoom(AttackState::ATTACKING, nullptr);
  GameEntity* flash = Effect("firepot_s", {-5, -5});
  flash->AddPot(AttackState::ATTACKING, nullptr);

  int skeletalFrames = 0;
  int particleFrames = 0;
  int flashFrames = 0;
  // One loop drives all three effects. Each counter keeps the first frame in which OVER was seen,
  // and 0 means not yet, so a later frame cannot overwrite it.
  for (int frame = 1; frame <= 90; ++frame) {
    RunFrames(1);
    if (!skeletalFrames && skeletal->boom()->state == AttackState::OVER) skeletalFrames = frame;
    if (!particleFrames && particles->boom()->state == AttackState::OVER) particleFrames = frame;
    if (!flashFrames && flash->pot()->state == AttackState::OVER) flashFrames = frame;
  }
  // 0.45 s is 27 frames at 60 a second, and the upper limit leaves room for the link and the last
  // animation step.
  EXPECT_GE(skeletalFrames, 27);  // linked in frame 1, 0.45 s of animation
  EXPECT_LE(skeletalFrames, 30);
  // One second is 60 frames; the link in the first frame can push the end slightly later.
  EXPECT_GE(particleFrames, 60);
  EXPECT_LE(particleFrames, 62);
  EXPECT_GE(flashFrames, 60);
  EXPECT_LE(flashFrames, 62);
}

TEST_F(EffectViewsTest, APowerUpAuraRestsOnItsTankAndEndsAfterItsAnimation) {
  GameEntity* player = Player({7, 7});
  GameEntity* aura = LogicBase::CreateBufferEffectEntity(&contexts(), player, BufferType::SPEED);
  ASSERT_NE(aura, nullptr);
  RunFrames(2);
  ASSERT_NE(ViewOf(aura), nullptr);
  engine::SceneObject* obj = ViewOf(aura)->viewObject();
  EXPECT_EQ(obj->parent(), ViewOf(player)->viewObject());
  // The local offset is zero, so the world position checked next, x = 7, comes entirely from the
  // parent tank.
  EXPECT_FLOAT_EQ(obj->localPosition().x, 0.0f);
  EXPECT_NEAR(obj->position().x, 7.0f, 1e-3f);
  // The 1.6 s animation ends it, and its object goes back to the pool.
  const int frames = FramesUntil([&] { return !obj->activeSelf(); }, 240);
  // 1.6 s is 96 frames, of which two have already run; the range also leaves room for the cleanup
  // that switches the object off.
  EXPECT_GE(frames, 90);
  EXPECT_LE(frames, 105);
}

TEST_F(EffectViewsTest, AMissileStartsAtRestAndReachesFullSpeedAfterOneSecond) {
  GameEntity* missile = Effect("bullet_3", {0, 10});
  missile->AddAngle(0.0f);
  RunFrames(1);
  // The test adds no speed itself, so the component has to appear during the first frame.
  ASSERT_TRUE(missile->hasSpeed());
  EXPECT_LT(missile->speed()->value, 1.0f);
  float last = missile->speed()->value;
  for (int i = 0; i < 30; ++i) {
    RunFrames(1);
    EXPECT_GE(missile->speed()->value, last);
    last = missile->speed()->value;
  }
  // After 31 frames, a little over half a second, the speed must be well under way but short of
  // 20; the shape of the curve between is left open.
  EXPECT_GT(last, 5.0f);
  EXPECT_LT(last, 20.0f);
  // These bring the total to 63 frames, past the one second that the missile needs to reach full
  // speed.
  RunFrames(32);
  EXPECT_FLOAT_EQ(missile->speed()->value, 20.0f);
}

TEST_F(EffectViewsTest, ATrackMarkShowsItsTanksMarkAndFadesOutOverSixtySteps) {
  // AddConfigData is given the row's address, and static storage keeps that address valid however
  // long the entity lives.
  static const nlohmann::ordered_json row = {{"ID", 3}};
  GameEntity* mark = Effect("trail_3", {2, 2});
  mark->AddAngle(30.0f);
  mark->AddConfigData(&row);
  RunFrames(1);
  auto* view = ViewOf<Tail>(mark);
  ASSERT_NE(view, nullptr);
  auto* sprite = view->viewObject()->GetBehaviour<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->picturePath, "Images/Ch/trail_3");
  EXPECT_NEAR(view->viewObject()->rotation(), 30.0f, 1e-3f);
  // Sixty physics steps, however many frames they take.
  const int expected = static_cast<int>(std::lround(60.0f * time.fixedDeltaTime() * 60.0f));
  // The mark may be seen either marked destroyed or already recycled without its asset, so both
  // count as gone. If it stays, the result is 2 * expected + 1, which fails the upper limit.
  const int frames =
      FramesUntil([&] { return mark->hasDestroyed() || !mark->hasTempAsset(); }, 2 * expected);
  EXPECT_GE(frames, expected - 2);
  EXPECT_LE(frames, expected + 2);
}

TEST_F(EffectViewsTest, TheAimLineFollowsThePlayersTurretAndGoesWithItsIndicator) {
  GameEntity* player = Player({0, 0});
  player->AddPotIndicator(true);
  RunFrames(2);
  std::vector<GameEntity*> lines = WithAsset("PotView");
  ASSERT_EQ(lines.size(), 1u);
  GameEntity* line = lines[0];
  auto* view = ViewOf<PotIndicatorView>(line);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->viewObject()->parent(), ViewOf(player)->viewObject());

  player->ReplaceBoneAngle(45.0f);
  RunFrames(1);
  EXPECT_NEAR(view->viewObject()->rotation(), 45.0f, 1e-3f);
  EXPECT_EQ(view->headSprite->tint.g, 1.0f);  // white while not firing
  // Red is 1 in both colours and green drops from 1 to 0, so the green channel is what tells
  // firing from not firing.
  player->AddFire(AttackState::WAIT_SHOOT, 1.0f);
  RunFrames(1);
  EXPECT_EQ(view->headSprite->tint.g, 0.0f);  // red
  EXPECT_EQ(view->lineSprite->tint.r, 1.0f);

  player->RemovePotIndicator();
  RunFrames(1);
  EXPECT_TRUE(line->hasDestroyed() || !line->hasTempAsset());
}

class AircraftViewsTest : public EffectViewsTest {
 protected:
  // With speed zero the plane's distance to end changes only when the test calls SetPosition, so
  // flight time cannot decide the outcome.
  GameEntity* SupplyPlane(engine::Vector2 at, engine::Vector2 end) {
    GameEntity* plane = entities->CreateAirEntity(at, 90.0f);
    plane->ReplaceSpeed(0.0f);  // held in place: the test moves it
    plane->AddAirDropPlane(at, end, at, 0);
    return plane;
  }
};

TEST_F(AircraftViewsTest, ASupplyPlaneDropsOneParachuteAndNoneWhileSixBoxesLie) {
  // The boxes lie in a row from x = -50 to x = -35, and the value 15 makes each of them a speed
  // box, which the lookup by asset below relies on.
  for (int i = 0; i < 6; ++i) entities->CreateBufferBoxEntiy({-50.0f + 3.0f * i, -50.0f}, 15);
  GameEntity* plane = SupplyPlane({20, 20}, {-55, 20});
  // A single frame without a parachute could also come from a roll above 50; thirty frames make
  // that a poor explanation.
  RunFrames(30);
  EXPECT_TRUE(WithAsset("plane_3").empty());

  // With five boxes left the plane drops, rolling again each frame until p <= 50; only once.
  std::vector<GameEntity*> boxes = WithAsset("speed_box");
  ASSERT_EQ(boxes.size(), 6u);
  boxes[0]->AddDestroyed(true);
  RunFrames(60);
  EXPECT_EQ(WithAsset("plane_3").size(), 1u);
  ASSERT_TRUE(ViewOf<AirPlane>(plane) != nullptr);
  EXPECT_TRUE(ViewOf<AirPlane>(plane)->_isDrop);
  GameEntity* chute = WithAsset("plane_3")[0];
  ASSERT_TRUE(chute->hasAirSanPlane());
  EXPECT_LE(chute->airSanPlane()->per, 50);

  // Within a unit of its end point the plane is gone.
  ViewOf(plane)->SetPosition({-54.5f, 20});
  RunFrames(2);
  EXPECT_TRUE(!plane->hasAirDropPlane());
}

TEST_F(AircraftViewsTest, AParachuteLandsItsPowerUpBoxThenFadesAway) {
  GameEntity* chute = entities->CreateSanEntity({12, -8});
  chute->AddAirSanPlane(15);  // 11..20: a speed box
  RunFrames(1);
  // The object is fetched while the parachute is still linked, because it is checked again after
  // the fade.
  engine::SceneObject* obj = ViewOf(chute)->viewObject();
  RunFrames(90);  // 1.5 s: still coming down
  EXPECT_TRUE(WithAsset("speed_box").empty());
  EXPECT_LT(obj->localScale().x, 1.0f);
  EXPECT_GT(obj->localScale().x, 0.4f);
  // 91 frames have run, so this makes 186, or 3.1 s.
  RunFrames(95);  // past 3 s
  std::vector<GameEntity*> boxes = WithAsset("speed_box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0]->position()->value.x, 12.0f, 1e-3f);
  // The fade takes 18 frames, and 25 leave some to spare after the landing.
  RunFrames(25);  // the 0.3 s fade
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(AircraftViewsTest, AMissilePlaneWithNoTargetInReachFiresBothMissilesAtScreenPoints) {
  GameEntity* player = Player({0, 0});
  GameEntity* plane = contexts().game.CreateEntity();
  plane->AddActive(true);
  plane->AddPosition({0, -3});
  plane->AddAngle(0.0f);
  plane->AddTempAsset("plane_2");
  plane->AddAirMissilePlane({0, -30}, {0, 30}, player);
  RunFrames(2);
  std::vector<GameEntity*> missiles = WithAsset("bullet_3");
  ASSERT_EQ(missiles.size(), 2u);
  for (GameEntity* m : missiles) {
    ASSERT_TRUE(m->hasTarget());
    // The target component is present but names no entity, which is how a missile aimed at a point
    // differs from one that follows a tank.
    EXPECT_EQ(m->target()->gameEntity, nullptr);
    EXPECT_EQ(m->owner()->gameEntity, player);
    EXPECT_EQ(m->owner()->gameObject, ViewOf(player)->viewObject());
    ASSERT_TRUE(m->hasBullet());
    EXPECT_NE(m->bullet()->logic, nullptr);
  }
  // Ten further frames would show a second launch as a count above two.
  RunFrames(10);
  EXPECT_EQ(WithAsset("bullet_3").size(), 2u);  // launched once only

  // Banking away, it is gone 15 units from its caller.
  ViewOf(plane)->SetPosition({0, 16});
  RunFrames(2);
  EXPECT_FALSE(plane->hasAirMissilePlane());
}

}  // namespace
