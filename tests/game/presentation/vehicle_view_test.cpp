/*
 * Tests the tank view: when it releases a shot, how it shows hits, and how a pooled view passes
 * from the player to an opponent. The tests take linked tanks from the fixture, call the view or
 * change components, run frames, and compare the tank's state with what is displayed. Firing is a
 * handover between the two: the fire component waits in WAIT_SHOOT until the animation's event
 * reaches the view, which then lets the shot go.
 */
#include "game/presentation/vehicle_view.h"

#include <gtest/gtest.h>

#include "engine/anim/skeleton.h"
#include "engine/scene/scene_object.h"
#include "engine/world/skeleton_animation.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/text_label_renderer.h"
#include "game/entity/game_entity.h"
#include "game/presentation/path_seeker.h"
#include "view_fixture.h"

namespace {

class VehicleViewTest : public ViewFixture {
 protected:
  static engine::Tint TintOf(VehicleView* view) { return view->skeletonAni->skeleton().color(); }
  // Frames until Fire leaves WAIT_SHOOT, up to `limit` (limit + 1 when it never does).
  int FramesUntilShot(GameEntity* tank, int limit) {
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (tank->fire()->state != AttackState::WAIT_SHOOT) return i;
    }
    return limit + 1;
  }
};

TEST_F(VehicleViewTest, TheShotWaitsForTheFiringAnimationsShootEvent) {
  GameEntity* tank = Player();
  auto* view = ViewOf<VehicleView>(tank);
  ASSERT_NE(view, nullptr);

  // An animation without the event never releases the shell.
  tank->AddFire(AttackState::WAIT_SHOOT, 0.5f);
  view->OnAnimalName(tank, "idle", false);
  // 61 is limit + 1, meaning that the state did not change in any of the 60 frames.
  EXPECT_EQ(FramesUntilShot(tank, 60), 61);

  // The firing animation raises "shoot" 0.06 s in: the fourth frame of 1/60 s.
  view->OnAnimalName(tank, "fire", false);
  // Three frames reach 0.05 s, short of the event at 0.06 s; the fourth reaches about 0.067 s and
  // passes it.
  EXPECT_EQ(FramesUntilShot(tank, 30), 4);
}

TEST_F(VehicleViewTest, TheWholeShotCycleRunsThroughTheViewsEvent) {
  GameEntity* tank = Player();
  tank->AddFire(AttackState::START, 0.5f);  // as a fire request starts it
  RunFrames(1);                             // FireSystem asks for "fire"; the view plays it
  EXPECT_EQ(tank->fire()->state, AttackState::WAIT_SHOOT);
  const int frames = FramesUntilShot(tank, 30);
  // The request and the start of the animation share the frame before the count begins, so the
  // result may differ by one from the four frames of a direct start.
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 5);
}

TEST_F(VehicleViewTest, TankTypeFourFiresWithoutAnAnimation) {
  GameEntity* tank = Player();
  Record(tank).ID = 4;
  tank->AddFire(AttackState::WAIT_SHOOT, 0.5f);
  ViewOf<VehicleView>(tank)->OnAnimalName(tank, "fire", false);
  // No frame has run since the call, so the state must change inside OnAnimalName itself.
  EXPECT_EQ(tank->fire()->state, AttackState::SHOOT);
}

TEST_F(VehicleViewTest, AHitThatLeavesTheTankAliveRedrawsTheBarsAndFlashesRedFor03Seconds) {
  GameEntity* tank = Opponent({6, 0});
  auto* view = ViewOf<VehicleView>(tank);
  ASSERT_NE(view, nullptr);
  TempTankData& r = Record(tank);
  const int before = r.Hp;
  // The hit takes 3 points, so the tank needs more than that to survive and show the flash.
  ASSERT_GT(before, 3);
  view->UnderAttack(nullptr, 3);
  EXPECT_EQ(r.Hp, before - 3);
  EXPECT_EQ(view->hpText->text, std::to_string(before - 3) + " / " + std::to_string(r.MaxHp));
  EXPECT_LT(view->hpSlider->scale.x, view->hpSliderScale.x);
  EXPECT_EQ(TintOf(view), (engine::Tint{1, 0, 0, 0.6f}));
  RunFrames(15);  // 0.25 s
  EXPECT_EQ(TintOf(view), (engine::Tint{1, 0, 0, 0.6f}));
  // That makes 20 frames since the hit, about 0.33 s, while the flash lasts 18.
  RunFrames(5);  // past 0.3 s
  EXPECT_EQ(TintOf(view), (engine::Tint{1, 1, 1, 1}));
  EXPECT_FALSE(tank->hasDestroyed());
}

TEST_F(VehicleViewTest, AHitOnADestroyedTankIsIgnored) {
  GameEntity* tank = Opponent({6, 0});
  auto* view = ViewOf<VehicleView>(tank);
  const int before = Record(tank).Hp;
  // No frame runs after the mark, so the view is still linked and has to refuse the hit and the
  // reward because of the mark alone.
  tank->AddDestroyed(true);
  view->UnderAttack(nullptr, 3);
  view->AddExpAndScore(500, 50, true);
  EXPECT_EQ(Record(tank).Hp, before);
  EXPECT_EQ(Record(tank).CurrentExp, 0);
  EXPECT_EQ(Record(tank).Kill, 0);
}

TEST_F(VehicleViewTest, APooledTankObjectShowsThePlayerMarkerOnlyWhileItIsThePlayers) {
  GameEntity* player = Player();
  auto* view = ViewOf<VehicleView>(player);
  engine::SceneObject* obj = view->viewObject();
  EXPECT_TRUE(view->ghuan->activeSelf());
  // The player's object carries no seeker; it gains one further down, when an opponent takes it
  // over.
  EXPECT_EQ(obj->GetBehaviour<PathSeeker>(), nullptr);
  EXPECT_EQ(player->fort()->value.size(), 1u);  // tank 1 has one muzzle

  player->AddDestroyed(true);
  RunFrames(2);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(view->gameEntity(), nullptr);

  GameEntity* opponent = Opponent({10, 0});
  ASSERT_EQ(ViewOf<VehicleView>(opponent), view);  // the same object, reused
  // The object was last shown as the player's, so linking it again has to switch the marker off
  // and not rely on a fresh state.
  EXPECT_FALSE(view->ghuan->activeSelf());
  ASSERT_NE(obj->GetBehaviour<PathSeeker>(), nullptr);
  EXPECT_TRUE(obj->GetBehaviour<PathSeeker>()->hasRequester());
  EXPECT_EQ(view->nameText->color.r > view->nameText->color.g, true);  // opponents in red

  opponent->AddDestroyed(true);
  RunFrames(1);
  // The seeker itself stays on the pooled object and only its requester is dropped, so it no
  // longer refers to the destroyed tank.
  EXPECT_FALSE(obj->GetBehaviour<PathSeeker>()->hasRequester());
}

TEST_F(VehicleViewTest, TheLeaderMarkFollowsTheLeaderboardsFirstName) {
  GameEntity* player = Player();
  GameEntity* opponent = Opponent({8, 8});
  auto* mine = ViewOf<VehicleView>(player);
  auto* theirs = ViewOf<VehicleView>(opponent);
  // The leader is matched by user name, and the marks change in the next frame, so a frame has to
  // run before they are read.
  profile().hgName = Record(opponent).UserName;
  RunFrames(1);
  EXPECT_FALSE(mine->hg->activeSelf());
  EXPECT_TRUE(theirs->hg->activeSelf());
  profile().hgName = Record(player).UserName;
  RunFrames(1);
  EXPECT_TRUE(mine->hg->activeSelf());
  EXPECT_FALSE(theirs->hg->activeSelf());
}

TEST_F(VehicleViewTest, AStepMovesTheBodyAlongTheHullWhateverTheTarget) {
  GameEntity* tank = Opponent({20, 20});
  auto* view = ViewOf<VehicleView>(tank);
  tank->ReplaceAngle(90.0f);  // facing left
  const engine::Vector2 start = view->Position();
  // At 90 degrees a step of 0.5 changes x by -0.5 and leaves y alone. The target lies up and to
  // the left, so a view that steered towards it would change y and fail the check.
  view->OnMoveToPosition(tank, {-100, 300}, 0.5f);
  RunFrames(1);
  EXPECT_NEAR(view->Position().x, start.x - 0.5f, 1e-3f);
  EXPECT_NEAR(view->Position().y, start.y, 1e-3f);
  RunFrames(1);  // the body moved in the physics step; the next frame writes Position back
  EXPECT_NEAR(tank->position()->value.x, start.x - 0.5f, 1e-3f);
}

}  // namespace
