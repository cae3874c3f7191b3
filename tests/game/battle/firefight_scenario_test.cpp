// Whole firefights on the real game: real systems, real world views with their physics contacts,
// the player's stick input played through the joystick kit's script. Seeded, 1/60 s frames.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ecs/group.h"
#include "engine/input/joystick_kit.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_matcher.h"
#include "game/input/controler_manager.h"
#include "game/presentation/view_fixture.h"
#include "game/screens/ui_manager.h"

namespace {

using engine::StickId;
using engine::Vector2;

class FirefightScenarioTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    engine::Random::Shared().Seed(424242);
    services->uiManager->AttachSticks(kit);
    services->uiManager->SetJoySticEnabled(true);
    loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling,
             [this] { kit.Update(time.deltaTime()); });
  }

  // The player's tank at the origin and one opponent, both with their first level applied;
  // then play starts.
  void Arena(Vector2 opponentAt) {
    player = Player({0, 0});
    opponent = Opponent(opponentAt);
    controller->setGameState(GameState::PLAYING);
    player->ReplaceBoneAngle(0.0f);
    RunFrames(30);  // perception has seen the opponent (every 0.4 s)
  }
  TempTankData& P() { return Record(player); }
  TempTankData& O() { return Record(opponent); }

  engine::JoystickKit kit{{1280, 720}};
  GameEntity* player = nullptr;
  GameEntity* opponent = nullptr;
};

TEST_F(FirefightScenarioTest, ATapHitsTheNearestOpponentInRange) {
  Arena({-6, 0});  // to the left, well within range
  ASSERT_TRUE(player->hasView());
  ASSERT_TRUE(opponent->hasView());
  ASSERT_TRUE(player->hasNearestVehicle());
  ASSERT_EQ(player->nearestVehicle()->value, opponent);
  TempTankData* victim = &O();  // kept: a killed tank gives its record back to the pool
  const int hpBefore = victim->Hp;
  kit.script().Tap(static_cast<float>(kit.script().time()) + 0.01f, StickId::Fire);
  RunFrames(90);
  EXPECT_LT(victim->Hp, hpBefore) << "the shell reached the opponent";
  EXPECT_EQ(P().ShotCount, 1);
}

TEST_F(FirefightScenarioTest, ATapIgnoresAnOpponentBeyondRangePlusFour) {
  Arena({0, 0});
  // Put the opponent just beyond the assisted range, to the left.
  const float beyond = P().AtkRange + 5.0f;
  opponent->ReplacePosition({-beyond, 0});
  opponent->view()->instance->SetPosition({-beyond, 0});
  player->ReplaceNearestVehicle(opponent);
  const int hpBefore = O().Hp;
  kit.script().Tap(static_cast<float>(kit.script().time()) + 0.01f, StickId::Fire);
  RunFrames(90);
  EXPECT_EQ(O().Hp, hpBefore);
  EXPECT_EQ(P().ShotCount, 1);
}

TEST_F(FirefightScenarioTest, APenetratorGoesThroughTwoTanksAndAShellStopsAtTheFirst) {
  struct Case {
    int bulletId;
    bool secondHit;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.bulletId);
    profile().playerData.BulletID = c.bulletId;
    player = Player({0, 0});
    GameEntity* first = Opponent({-4, 0});
    GameEntity* second = Opponent({-8, 0});
    controller->setGameState(GameState::PLAYING);  // things move
    // The computer tanks hold still and hold their fire: their nodes run only in a round being
    // played, and this test is about the player's shell alone.
    profile().state = PlayerState::IDLE;
    ASSERT_GE(P().AtkRange, 9.0f);    // the second tank stands 8 units away
    player->ReplaceBoneAngle(90.0f);  // aimed left along the line
    RunFrames(40);                    // the turret view turns there
    // Kept: a tank killed here gives its record back to the pool, where it stays readable.
    TempTankData* a = &Record(first);
    TempTankData* b = &Record(second);
    const int hpA = a->Hp;
    const int hpB = b->Hp;
    ControlerManager::GetInstance().OpenFire(player);
    RunFrames(60);
    EXPECT_LT(a->Hp, hpA);
    EXPECT_EQ(b->Hp < hpB, c.secondHit);
    for (GameEntity* e : {player, first, second}) {
      if (e->hasVehiclePlayingData() && !e->hasDestroyed()) e->AddDestroyed(true);
    }
    RunFrames(2);
  }
}

TEST_F(FirefightScenarioTest, TheMissilePlaneStrikesTheOpponentsNearTheCaller) {
  services->cameraService->setMapBounds({{-60, -60}, {60, 60}});  // the plane fires over the map
  player = Player({0, 0});
  opponent = Opponent({5, 3});
  controller->setGameState(GameState::PLAYING);
  profile().state = PlayerState::IDLE;  // the opponent holds still
  TempTankData* victim = &O();
  const int hpBefore = victim->Hp;
  kit.missile().Activate();  // the chaos round's missile button
  kit.script().Tap(static_cast<float>(kit.script().time()) + 0.01f, StickId::Missile);
  RunFrames(2);
  ASSERT_TRUE(player->hasMissileFire());
  bool launched = false;
  for (int i = 0; i < 600 && victim->Hp == hpBefore; ++i) {
    RunFrames(1);
    launched = launched || contexts().game.GetGroup(GameMatcher::Target())->count() > 0;
  }
  EXPECT_TRUE(launched) << "the plane launched missiles";
  EXPECT_LT(victim->Hp, hpBefore) << "a missile's explosion struck the opponent";
}

}  // namespace
