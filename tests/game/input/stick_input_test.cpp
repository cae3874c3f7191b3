// The sticks as a player uses them: taps, drags, the idle turret, driving and the missile call,
// played through the joystick kit's script onto a started game.
#include "game/battle/weapons_fixture.h"

namespace {

using engine::StickId;
using engine::Vector2;

class StickInputTest : public WeaponsFixture {
 protected:
  float Turret(GameEntity* e) const { return e->boneAngle()->value; }
  // Heading of the first shell in flight.
  float ShellHeading() {
    std::vector<GameEntity*> shells = Shells();
    EXPECT_EQ(shells.size(), 1u);
    return shells.empty() ? 999.0f : shells.front()->angle()->value;
  }
};

TEST_F(StickInputTest, TapAimsAtTheNearestOpponentWithinRangePlusFourAndFires) {
  struct Case {
    float beyondRange;  // how far past AtkRange (10) the opponent stands, to the right
    float angleSpeed;   // turret degrees per second
    float turret;       // expected turret angle after the tap
  };
  const Case cases[] = {
      {3.0f, 90.0f, -90.0f},  // in assisted range: turned fully toward it (right is -90)
      {3.0f, 45.0f, -45.0f},  // the turn is at most AngleSpeed degrees
      {4.0f, 90.0f, -90.0f},  // exactly range + 4 still counts
      {5.0f, 90.0f, 0.0f},    // beyond: ignored, the shot goes where the turret points (up)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "beyond " << c.beyondRange << " speed " << c.angleSpeed);
    GameEntity* player = PlayerTank({0, 0});
    profile().playerData.AngleSpeed = c.angleSpeed;
    GameEntity* opponent = OpponentTank({10.0f + c.beyondRange, 0});
    player->ReplaceNearestVehicle(opponent);  // what perception reports
    const int shotsBefore = profile().playerData.ShotCount;

    kit.script().Clear();
    kit.script().Rewind();
    kit.script().Tap(0.0f, StickId::Fire);
    Step();
    EXPECT_NEAR(Turret(player), c.turret, 1e-4f);
    ASSERT_TRUE(player->hasFire());
    EXPECT_EQ(profile().playerData.ShotCount, shotsBefore + 1);
    Step(2);  // START -> the view's "shoot" -> the shell
    EXPECT_NEAR(ShellHeading(), c.turret, 1e-4f);

    // Clear the arena for the next case.
    for (GameEntity* e : Shells()) Discard(e);
    for (GameEntity* e : Flashes()) Discard(e);
    Discard(player);
    Discard(opponent);
    Step();
  }
}

TEST_F(StickInputTest, TapFallsBackToACrateAndPrefersAnOpponent) {
  GameEntity* player = PlayerTank({0, 0});
  GameEntity* crate = Crate({-8, 0});  // to the left: +90
  player->ReplaceNearestBox(crate);
  player->ReplaceNearestVehicle(OpponentTank({0, -30}));  // out of range
  kit.script().Tap(0.0f, StickId::Fire);
  Step();
  EXPECT_NEAR(Turret(player), 90.0f, 1e-4f);

  // With an opponent in range as well, the opponent wins.
  Step(40);  // the shot's cool-down runs out
  ASSERT_FALSE(player->hasFire());
  player->ReplaceNearestVehicle(OpponentTank({0, 9}));  // above: 0
  kit.script().Clear();
  kit.script().Rewind();
  kit.script().Tap(0.0f, StickId::Fire);
  Step();
  EXPECT_NEAR(Turret(player), 0.0f, 1e-4f);
}

TEST_F(StickInputTest, DragAimsByHandShowsTheLineAndFiresOnRelease) {
  GameEntity* player = PlayerTank({0, 0});
  player->ReplaceNearestVehicle(OpponentTank({0, 9}));  // in range, straight up: not used
  // Drag the fire stick to the lower left and hold it 0.5 s.
  kit.script().Drag(0.0f, StickId::Fire, Vector2{-0.7f, -0.7f}, 0.5f);
  Step();
  EXPECT_TRUE(player->hasPotIndicator());
  EXPECT_EQ(With(GameMatcher::TempAsset()).size(), 1u);  // the aiming line
  GameEntity* line = With(GameMatcher::TempAsset()).front();
  EXPECT_EQ(line->tempAsset()->name, "PotView");
  Step(2);
  EXPECT_NEAR(Turret(player), 135.0f, 1e-3f);  // lower left, reached at once (deltaTime 1)
  EXPECT_FALSE(player->hasFire());             // nothing fires while dragging

  StepSeconds(0.5f);
  EXPECT_FALSE(player->hasPotIndicator());
  ASSERT_TRUE(player->hasFire() || !Shells().empty());
  Step(3);
  EXPECT_NEAR(ShellHeading(), 135.0f, 1e-3f);
}

TEST_F(StickInputTest, TurretHoldsWhileAShotIsPrepared) {
  GameEntity* player = PlayerTank({0, 0});
  views.back().raisesShoot = false;  // the firing animation never says "shoot"
  kit.script().Tap(0.0f, StickId::Fire);
  Step(2);
  ASSERT_TRUE(player->hasFire());
  EXPECT_EQ(player->fire()->state, AttackState::WAIT_SHOOT);
  kit.script().Drag(0.1f, StickId::Fire, Vector2{1, 0}, 0.3f);
  StepSeconds(1.0f);
  EXPECT_EQ(Turret(player), 0.0f);                            // neither the drag
  EXPECT_EQ(player->fire()->state, AttackState::WAIT_SHOOT);  // nor another shot
  EXPECT_TRUE(Shells().empty());
}

TEST_F(StickInputTest, IdleTurretSwingsBackTowardTheLastDrivingDirection) {
  GameEntity* player = PlayerTank({0, 0});
  player->ReplaceBoneAngle(90.0f);
  StepSeconds(0.5f);  // never driven: back toward up (0) at 90 deg/s
  EXPECT_NEAR(Turret(player), 45.0f, 0.01f);

  // Drive right for a moment: the hull turns and the tank moves; letting go stops it at once.
  kit.script().Drag(0.6f, StickId::Direction, Vector2{1, 0}, 0.5f);
  StepSeconds(0.25f);
  EXPECT_TRUE(player->hasSpeed());
  EXPECT_TRUE(player->hasTrail());
  EXPECT_EQ(player->speed()->value, 6.0f);
  EXPECT_LT(player->angle()->value, 0.0f);  // turning toward -90
  StepSeconds(0.5f);
  EXPECT_FALSE(player->hasSpeed());
  EXPECT_FALSE(player->hasTrail());
  const Vector2 stoppedAt = player->position()->value;
  EXPECT_GT(stoppedAt.x, 0.5f);
  Step(10);
  EXPECT_EQ(player->position()->value, stoppedAt);  // no coasting
  StepSeconds(2.0f);
  EXPECT_NEAR(Turret(player), -90.0f, 0.01f);  // idle turret follows the driving direction
}

TEST_F(StickInputTest, MissileStickCallsThePlaneOnceAndOnlyWhereItIsShown) {
  GameEntity* player = PlayerTank({0, 0});
  // Classic rounds keep the missile stick inactive.
  kit.script().Tap(0.0f, StickId::Missile);
  Step();
  EXPECT_FALSE(player->hasMissileFire());

  kit.missile().Activate();  // chaos rounds show it
  kit.script().Clear();
  kit.script().Rewind();
  kit.script().Drag(0.0f, StickId::Missile, Vector2{0.5f, 0.5f}, 0.1f);
  kit.script().Tap(0.3f, StickId::Missile);
  StepSeconds(0.2f);
  ASSERT_TRUE(player->hasMissileFire());
  StepSeconds(0.2f);  // a second release while the call runs is ignored
  EXPECT_EQ(With(GameMatcher::AirMissilePlane()).size(), 1u);
}

TEST_F(StickInputTest, DisabledSticksResetTheStatesAndIgnoreInput) {
  GameEntity* player = PlayerTank({0, 0});
  ControlerManager& manager = ControlerManager::GetInstance();
  manager.hasPressEmptyStage = true;
  manager.attackJoyState = JoySticControlState::TOUCH_START;
  services->uiManager->SetJoySticEnabled(false);
  EXPECT_EQ(manager.attackJoyState, JoySticControlState::NO_TOUCH);
  EXPECT_FALSE(manager.hasPressEmptyStage);
  kit.script().Tap(0.0f, StickId::Fire);
  kit.script().Drag(0.0f, StickId::Direction, Vector2{1, 0}, 0.2f);
  StepSeconds(0.5f);
  EXPECT_FALSE(player->hasFire());
  EXPECT_EQ(player->position()->value, (Vector2{0, 0}));
}

TEST_F(StickInputTest, DestroyedPlayerIgnoresEverythingButTheMissileRelease) {
  GameEntity* player = PlayerTank({0, 0});
  kit.missile().Activate();
  input->FireJoysticOnMoveStart();
  input->DirJoysticOnMoveSpeed({1, 0});
  player->AddDestroyed(true);
  input->FireJoysticOnMoveEnd();
  input->DirJoysticOnMoveSpeed({1, 0});
  input->FireJoysticOnMoveEnd1();
  EXPECT_FALSE(player->hasFire());
  EXPECT_TRUE(player->hasMissileFire());
  EXPECT_EQ(ControlerManager::GetInstance().attackJoyState, JoySticControlState::TOUCH_END);
}

TEST_F(StickInputTest, DesktopVariantCountsMovesFromTheKitsMoveStartAndDrivesADestroyedTank) {
  struct Case {
    bool desktop;
    JoySticControlState afterPress;  // a press that has not moved yet
    bool steersWhenDestroyed;
  };
  const Case cases[] = {{false, JoySticControlState::TOUCH_START, false},
                        {true, JoySticControlState::TOUCH_DOWN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop ? "PCInputSystem" : "ControlBarSystem");
    input.reset();  // one system listens at a time
    if (c.desktop) {
      input = std::make_unique<PCInputSystem>(contexts, services);  // subscribes when built
    } else {
      auto touch = std::make_unique<ControlBarSystem>(contexts, services);
      touch->Initialize();
      input = std::move(touch);
    }
    GameEntity* player = PlayerTank({0, 0});
    ASSERT_TRUE(kit.direction().PressAt({}));
    EXPECT_EQ(ControlerManager::GetInstance().dirJoyState, c.afterPress);
    kit.direction().Release();

    // A destroyed tank: the desktop variant still steers it (with the stick normalised).
    player->AddDestroyed(true);
    ASSERT_TRUE(kit.direction().PressAt({-0.5f, 0}));
    kit.Update(engine::Time::kHeadlessFrameDelta);  // the move event, before any recycling
    EXPECT_EQ(player->hasSpeed(), c.steersWhenDestroyed);
    if (c.steersWhenDestroyed) {
      EXPECT_EQ(player->speed()->value, 6.0f);
    }
    kit.direction().Release();
    EXPECT_FALSE(player->hasSpeed());
    Step();  // recycled
  }
}

}  // namespace
