/*
 * Checks how ControlerManager turns stick input into changes on a tank: hull and turret angles,
 * speed, aim assist and requests to fire. The static angle helpers are tested with plain tables,
 * the rest on entities from the weapons fixture, whose components are read back after each call.
 * Angles are in degrees, with up as 0 and left as +90.
 */
#include "game/input/controler_manager.h"

#include "game/battle/weapons_fixture.h"

namespace {

using engine::Vector2;

// Straight down comes out as -180, not 180, and a zero direction gives 0 instead of an undefined
// angle.
TEST(ControlerManagerAngles, DirectionsAndShortestTurns) {
  struct AngleCase {
    Vector2 dir;
    float angle;
  };
  const AngleCase angles[] = {
      {{0, 1}, 0.0f},     {{-1, 0}, 90.0f}, {{1, 0}, -90.0f},
      {{0, -1}, -180.0f}, {{1, 1}, -45.0f}, {{0, 0}, 0.0f},
  };
  for (const AngleCase& c : angles) {
    SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y);
    EXPECT_NEAR(ControlerManager::AngleOf(c.dir), c.angle, 1e-4f);
  }

  // A limited turn returns current plus or minus maxDelta, a finished one returns target as
  // written. So 10 to 350 gives -5 with a limit of 15, but 350 with 25.
  struct TurnCase {
    float current, target, maxDelta, result;
  };
  const TurnCase turns[] = {
      {0, 30, 90, 30},      // within reach: exactly the target
      {0, 120, 90, 90},     // limited to maxDelta
      {350, 10, 15, 365},   // across 0 the short way (20 degrees), no wrap of the result
      {10, 350, 15, -5},    // the other way (20 degrees), limited
      {10, 350, 25, 350},   // within reach: exactly the target
      {0, 200, 45, -45},    // 200 is closer going clockwise (-160)
      {90, -270, 5, -270},  // the same direction written differently counts as reached
  };
  for (const TurnCase& c : turns) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(ControlerManager::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.result,
                1e-4f);
  }
}

class ControlerManagerTest : public WeaponsFixture {
 protected:
  ControlerManager& manager = ControlerManager::GetInstance();
};

TEST_F(ControlerManagerTest, OpponentSteeringScalesSpeedAndDropsSmallMagnitudes) {
  GameEntity* tank = OpponentTank({0, 0});
  const struct {
    float magnitude;
    float speed;
  } cases[] = {{1.0f, 6.0f}, {0.5f, 3.0f}, {0.11f, 0.66f}, {0.1f, 0.0f}, {-1.0f, 0.0f}};
  // Speed is 6 times the magnitude, but only above 0.1: 0.11 gives 0.66, while exactly 0.1 gives
  // 0. The hull turns on all five calls, even on the two that stop the tank.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.magnitude);
    manager.RotationDir({-1, 0}, tank, c.magnitude);
    EXPECT_NEAR(tank->speed()->value, c.speed, 1e-5f);
  }
  // Each call turned the hull by AngleSpeed x frame time toward +90.
  EXPECT_NEAR(tank->angle()->value, 5 * 90.0f * engine::Time::Shared().deltaTime(), 1e-3f);
}

TEST_F(ControlerManagerTest, TurretIsHeldOnlyWhileAShotIsBeingPrepared) {
  GameEntity* tank = OpponentTank({0, 0});
  const struct {
    AttackState state;
    bool turns;
  } cases[] = {{AttackState::START, false},
               {AttackState::WAIT_SHOOT, false},
               {AttackState::SHOOT, false},
               {AttackState::ATTACKING, true},
               {AttackState::OVER, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Back to 0 for each state, or a turn from an earlier case would hide that the turret was
    // held.
    tank->ReplaceBoneAngle(0.0f);
    tank->ReplaceFire(c.state, 1.0f);
    manager.RotationPot({-1, 0}, tank, 1.0f);
    EXPECT_EQ(tank->boneAngle()->value, c.turns ? 90.0f : 0.0f);
  }
}

TEST_F(ControlerManagerTest, AimAssistRangeIncludesTheRangePowerUp) {
  GameEntity* tank = OpponentTank({0, 0});
  GameEntity* far = OpponentTank({0, -16});  // 2 beyond range + 4
  tank->ReplaceNearestVehicle(far);
  EXPECT_FALSE(manager.AutoAimTarget(tank));
  // The distance of 16 is unchanged and the reach was 14, so the power-up must add at least 2.
  tank->AddAtkRangeTool(10.0f, 0.0f, 3.0f);
  EXPECT_TRUE(manager.AutoAimTarget(tank));
  EXPECT_EQ(tank->boneAngle()->value, 90.0f);  // toward 180, by at most 90
  // A target entity without a position is no target.
  far->RemovePosition();
  EXPECT_FALSE(manager.AutoAimTarget(tank));
}

TEST_F(ControlerManagerTest, RequestsNeedAViewAndNoRequestInProgress) {
  GameEntity* player = PlayerTank({0, 0});
  GameEntity* viewless = entities->CreateEmptyEntity();
  viewless->AddVehiclePlayingData(&profile().playerData);
  // Shots are compared with this starting value, since the profile's counter need not begin at 0.
  const int shots = profile().playerData.ShotCount;

  manager.OpenFire(viewless);
  manager.OpenMissileFire(viewless);
  // A null entity must be ignored without a crash.
  manager.OpenMissileFire(nullptr);
  EXPECT_FALSE(viewless->hasFire());
  EXPECT_FALSE(viewless->hasMissileFire());

  manager.OpenFire(player);
  ASSERT_TRUE(player->hasFire());
  EXPECT_EQ(player->fire()->state, AttackState::START);
  EXPECT_EQ(player->fire()->delay, 0.5f);
  // Moved on by hand, so that a second request which restarted the shot would show up as START.
  player->fire()->state = AttackState::ATTACKING;
  manager.OpenFire(player);  // ignored: the cool-down limits the rate of fire
  EXPECT_EQ(player->fire()->state, AttackState::ATTACKING);
  EXPECT_EQ(profile().playerData.ShotCount, shots + 1);

  GameEntity* opponent = OpponentTank({5, 0});
  manager.OpenFire(opponent);
  EXPECT_TRUE(opponent->hasFire());
  EXPECT_EQ(profile().playerData.ShotCount, shots + 1);  // only the player's shots count

  manager.OpenMissileFire(player);
  ASSERT_TRUE(player->hasMissileFire());
  // The missile call has its own component and a delay of 5, ten times that of a shot.
  EXPECT_EQ(player->missileFire()->delay, 5.0f);
}

}  // namespace
