// The weapon state machines: the shot cycle, multi-muzzle shots, the missile call and the timed
// power-ups, on a started game run frame by frame.
#include "game/battle/weapons_fixture.h"

#include "engine/core/error.h"
#include "game/battle/i_pot_logic.h"
#include "game/config/game_config.h"

namespace {

using engine::Vector2;

// Adds muzzle placement to the weapons fixture. The tests below request a shot or call through
// ControlerManager, advance the game with Step or StepSeconds, and read the outcome from the
// spawned entities and the tank's own components.
class FireSystemTest : public WeaponsFixture {
 protected:
  // Gives `tank` muzzle anchors at these local offsets and headings (degrees).
  void Muzzles(GameEntity* tank, const std::vector<std::pair<Vector2, float>>& anchors) {
    engine::SceneObject* body = tank->view()->instance->viewObject();
    SceneObjectList list;
    for (const auto& [offset, heading] : anchors) {
      // The anchors are children of the tank's view object, so offsets and headings are relative
      // to the tank: an anchor at {0, 1} on a tank at {10, 0} fires from {10, 1}.
      engine::SceneObject* m = body->CreateChild("muzzle");
      m->SetLocalPosition(offset);
      m->SetLocalRotation(heading);
      list.push_back(m);
    }
    // List order matters to the callers: the first anchor acts as the main muzzle, the one used
    // without the multi-weapon power-up.
    tank->ReplaceFort(list);
  }
};

TEST_F(FireSystemTest, ShotWaitsForTheViewsShootSignalThenCoolsDown) {
  GameEntity* player = PlayerTank({2, 3});
  // Taken right after the tank is made, while its view is still the last one in the list.
  StubView* view = &views.back();
  // Holding the signal back separates the request from the shot: the animation starts, but the
  // machine has to stay in WAIT_SHOOT however much time passes.
  view->raisesShoot = false;
  ControlerManager::GetInstance().OpenFire(player);
  Step();
  ASSERT_TRUE(player->hasAnimalName());
  EXPECT_EQ(player->animalName()->value, "fire");
  EXPECT_FALSE(player->animalName()->isLoop);
  StepSeconds(2.0f);  // no "shoot": no shell, and the shot is never over
  EXPECT_EQ(player->fire()->state, AttackState::WAIT_SHOOT);
  EXPECT_TRUE(Shells().empty());

  view->raisesShoot = true;
  Step(2);  // the view raises "shoot" after this frame's weapons; the shell comes the next
  ASSERT_EQ(Shells().size(), 1u);
  ASSERT_EQ(Flashes().size(), 1u);
  GameEntity* shell = Shells().front();
  GameEntity* flash = Flashes().front();
  const TableRow& row = *services->config->bulletDataDict.TryGet(1);
  // Compares addresses, so the shell must refer to the table's own row and not to a copy with
  // equal values.
  EXPECT_EQ(shell->configData()->value, &row);
  EXPECT_EQ(shell->tempAsset()->name, "bullet_shell_s");
  EXPECT_EQ(shell->position()->value, (Vector2{2, 3}));
  EXPECT_EQ(shell->speed()->value, 20.0f);
  // The shell identifies its shooter by the instance id of the shooter's view object.
  EXPECT_EQ(shell->attackProp()->hashCode, view->viewObject()->instanceId());
  EXPECT_EQ(shell->attackProp()->attackDist, 10.0f);
  EXPECT_EQ(shell->attackProp()->atk, 30.0f);
  EXPECT_TRUE(shell->attackProp()->isPlayer);
  EXPECT_EQ(flash->tempAsset()->name, "firepot_s");
  EXPECT_EQ(flash->position()->value, (Vector2{2, 3}));
  EXPECT_EQ(PlayedEffects(), std::vector<std::string>{"fire_cannon"});

  // AttackDelay 0.5 s after the shell, Fire is gone and the next shot may be asked for.
  StepSeconds(0.45f);
  // The two checks sit at about 0.45 s and 0.55 s, either side of the 0.5 s delay, so frame
  // rounding cannot tip the result.
  EXPECT_TRUE(player->hasFire());
  StepSeconds(0.1f);
  EXPECT_FALSE(player->hasFire());
}

// The third argument of each power-up is the amount added to the shell: 20 + 10 gives speed 30 and
// 10 + 3 gives range 13. The same shot that played "fire_cannon" for the player must leave the
// effect list empty here.
TEST_F(FireSystemTest, PowerUpsChangeTheShellsAndOpponentsFireSilently) {
  GameEntity* tank = OpponentTank({0, 0});
  tank->AddAtkSpeedTool(10.0f, 0.0f, 10.0f);
  tank->AddAtkRangeTool(10.0f, 0.0f, 3.0f);
  ControlerManager::GetInstance().OpenFire(tank);
  Step(2);
  ASSERT_EQ(Shells().size(), 1u);
  EXPECT_EQ(Shells().front()->speed()->value, 30.0f);
  EXPECT_EQ(Shells().front()->attackProp()->attackDist, 13.0f);
  EXPECT_FALSE(Shells().front()->attackProp()->isPlayer);
  EXPECT_TRUE(PlayedEffects().empty());
}

TEST_F(FireSystemTest, MultiWeaponFiresOneShellAndFlashPerMuzzleAlongItsHeading) {
  GameEntity* tank = OpponentTank({10, 0});
  Muzzles(tank, {{{0, 1}, 0.0f}, {{-1, 0}, 30.0f}, {{1, 0}, -30.0f}});
  struct Case {
    bool multiWeapon;
    std::vector<float> headings;
  };
  // Both cases run on the same tank, and the power-up is not taken off again, so the plain shot
  // has to come first.
  const Case cases[] = {{false, {0.0f}}, {true, {0.0f, 30.0f, -30.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiWeapon);
    if (c.multiWeapon) tank->ReplaceMutiWeaponTool(10.0f, 0.0f, 0.0f);
    ControlerManager::GetInstance().OpenFire(tank);
    Step(2);
    std::vector<GameEntity*> shells = Shells();
    ASSERT_EQ(shells.size(), c.headings.size());
    EXPECT_EQ(Flashes().size(), c.headings.size());
    for (std::size_t i = 0; i < shells.size(); ++i) {
      EXPECT_NEAR(ControlerManager::DeltaAngle(shells[i]->angle()->value, c.headings[i]), 0.0f,
                  1e-3f);
      // Shells and flashes are matched by index, which relies on both lists following the muzzle
      // order.
      EXPECT_EQ(shells[i]->position()->value, Flashes()[i]->position()->value);
    }
    EXPECT_EQ(shells[0]->position()->value, (Vector2{10, 1}));  // the main muzzle
    // Clears this case's entities, since the next case counts shells and flashes from zero.
    for (GameEntity* e : Shells()) Discard(e);
    for (GameEntity* e : Flashes()) Discard(e);
    // Longer than the 0.5 s cool-down, so the tank can accept the next OpenFire.
    StepSeconds(1.0f);
  }
}

TEST_F(FireSystemTest, MuzzleFlashesEndThroughTheirViewAndReuseTheirBehaviour) {
  GameEntity* tank = OpponentTank({0, 0});
  // Remembers the behaviour object of the first flash; later shots must get the same pointer back
  // from the pool.
  IPotLogic* first = nullptr;
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(shot);
    ControlerManager::GetInstance().OpenFire(tank);
    Step(3);
    ASSERT_EQ(Flashes().size(), 1u);
    GameEntity* flash = Flashes().front();
    EXPECT_EQ(flash->pot()->state, AttackState::ATTACKING);
    if (shot == 0) first = flash->pot()->logic;
    EXPECT_EQ(flash->pot()->logic, first);    // the same behaviour object every shot
    flash->pot()->state = AttackState::OVER;  // what its view does one second after showing
    Step();
    EXPECT_FALSE(flash->hasPot());  // recycled
    // A count of one after every shot shows that the single behaviour was returned and that no
    // second one was created along the way.
    EXPECT_EQ(services->poolService->PoolCount("PotLogic1"), 1u);
    for (GameEntity* e : Shells()) Discard(e);
    StepSeconds(1.0f);
  }
}

// Two shots are already over when the system runs, yet each pass removes one Fire component. With
// many tanks finishing together, the last one therefore waits extra frames before it can shoot
// again.
TEST_F(FireSystemTest, OnlyTheFirstFinishedShotIsClearedInAFrame) {
  GameEntity* a = OpponentTank({0, 0});
  GameEntity* b = OpponentTank({5, 0});
  a->AddFire(AttackState::OVER, 0.0f);
  b->AddFire(AttackState::OVER, 0.0f);
  // Runs the fire system alone instead of a whole frame, so each call is exactly one pass.
  fire->Execute();
  EXPECT_FALSE(a->hasFire());
  EXPECT_TRUE(b->hasFire());
  fire->Execute();
  EXPECT_FALSE(b->hasFire());
}

TEST_F(FireSystemTest, PowerUpsLastTheirDurationAndAnotherBoxRestartsIt) {
  // The durations the boxes grant.
  struct Case {
    const char* name;
    float delay;
    // The arguments are the duration, the time already counted and the added value. Member
    // pointers let one loop cover four component types that share this shape.
    void (GameEntity::*add)(const float&, const float&, const float&);
    bool (GameEntity::*has)() const;
  };
  const Case cases[] = {
      {"AtkSpeedTool", 10.0f, &GameEntity::AddAtkSpeedTool, &GameEntity::hasAtkSpeedTool},
      {"AtkRangeTool", 10.0f, &GameEntity::AddAtkRangeTool, &GameEntity::hasAtkRangeTool},
      {"MutiWeaponTool", 10.0f, &GameEntity::AddMutiWeaponTool, &GameEntity::hasMutiWeaponTool},
      {"SpeedTool", 5.0f, &GameEntity::AddSpeedTool, &GameEntity::hasSpeedTool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameEntity* tank = OpponentTank({0, 0});
    (tank->*c.add)(c.delay, 0.0f, 1.0f);
    // Checks just before and just after the end: for a 10 s power-up at about 9.95 s and 10.05 s.
    StepSeconds(c.delay - 0.05f);
    EXPECT_TRUE((tank->*c.has)());
    StepSeconds(0.1f);
    EXPECT_FALSE((tank->*c.has)());
    Discard(tank);
    Step();
  }

  GameEntity* tank = OpponentTank({0, 0});
  tank->AddSpeedTool(5.0f, 0.0f, 2.0f);
  StepSeconds(4.0f);
  // Replacing puts the counted time back to 0. The check after 4.0 + 4.9 = 8.9 s can pass only
  // because of that, as the first box alone would have ended at 5 s.
  tank->ReplaceSpeedTool(5.0f, 0.0f, 2.0f);  // a second speed box: 5 s again, not 2 more speed
  StepSeconds(4.9f);
  ASSERT_TRUE(tank->hasSpeedTool());
  EXPECT_EQ(tank->speedTool()->addValue, 2.0f);
  StepSeconds(0.2f);
  EXPECT_FALSE(tank->hasSpeedTool());
}

TEST_F(FireSystemTest, AnExpiringPowerUpStopsTheCountingOfTheLaterOnesThatFrame) {
  // Counting order: AtkSpeedTool, AtkRangeTool, MutiWeaponTool, SpeedTool.
  const float dt = engine::Time::kHeadlessFrameDelta;
  // With a delay of 2.5 frames the power-up survives two frames and ends on the third. If
  // AtkRangeTool expires, AtkSpeedTool reads 3 dt, while MutiWeaponTool and SpeedTool read 2 dt
  // because the pass ended before reaching them.
  for (const char* expiring : {"AtkSpeedTool", "AtkRangeTool", "MutiWeaponTool"}) {
    SCOPED_TRACE(expiring);
    GameEntity* tank = OpponentTank({0, 0});
    // A std::string, so the comparisons with the tool names compare text and not pointers.
    const std::string name = expiring;
    // The expiring one runs out on the third frame; every other one lasts long.
    auto delay = [&](const char* n) { return name == n ? 2.5f * dt : 100.0f; };
    tank->AddAtkSpeedTool(delay("AtkSpeedTool"), 0.0f, 1.0f);
    tank->AddAtkRangeTool(delay("AtkRangeTool"), 0.0f, 1.0f);
    tank->AddMutiWeaponTool(delay("MutiWeaponTool"), 0.0f, 0.0f);
    // SpeedTool is counted last and has nothing after it to hold up, so it is never the expiring
    // one and its time can be read without a check.
    tank->AddSpeedTool(100.0f, 0.0f, 1.0f);
    Step(3);
    // Those before the expiring one counted three frames, those after it only two.
    const std::vector<std::pair<const char*, float>> times = {
        {"AtkSpeedTool", tank->hasAtkSpeedTool() ? tank->atkSpeedTool()->time : -1.0f},
        {"AtkRangeTool", tank->hasAtkRangeTool() ? tank->atkRangeTool()->time : -1.0f},
        {"MutiWeaponTool", tank->hasMutiWeaponTool() ? tank->mutiWeaponTool()->time : -1.0f},
        {"SpeedTool", tank->speedTool()->time},
    };
    // The list above follows the counting order, so everything visited once this flag is set comes
    // after the expired power-up.
    bool after = false;
    for (const auto& [tool, t] : times) {
      if (name == tool) {
        // -1 marks a component that is gone; a counted time starts at 0 and cannot be mistaken for
        // it.
        EXPECT_EQ(t, -1.0f) << tool << " should have expired";
        after = true;
        continue;
      }
      EXPECT_NEAR(t, (after ? 2.0f : 3.0f) * dt, 1e-6f) << tool;
    }
    Discard(tank);
    Step();
  }
}

TEST_F(FireSystemTest, MissilePlaneCrossesTheCallerFromOffScreenToTheOppositeSide) {
  GameEntity* tank = OpponentTank({3, 4});
  ControlerManager::GetInstance().OpenMissileFire(tank);
  Step(2);  // START -> SHOOT -> the plane
  std::vector<GameEntity*> planes = With(GameMatcher::AirMissilePlane());
  ASSERT_EQ(planes.size(), 1u);
  GameEntity* plane = planes.front();
  const AirMissilePlaneComponent* line = plane->airMissilePlane();
  EXPECT_EQ(line->owner, tank);
  EXPECT_EQ(plane->position()->value, line->startPos);
  EXPECT_EQ(plane->speed()->value, 14.0f);
  EXPECT_EQ(plane->tempAsset()->name, "plane_2");
  EXPECT_FALSE(camera->CheckInCamera(line->startPos));
  EXPECT_FALSE(camera->CheckInCamera(line->endPos));
  // Start and end lie on opposite sides of the tank, and the plane heads from one to the other.
  const Vector2 toStart = line->startPos - Vector2{3, 4};
  const Vector2 toEnd = line->endPos - Vector2{3, 4};
  // The dot product of two unit vectors is -1 when they are exactly opposite; -0.99 allows about 8
  // degrees of deviation.
  EXPECT_LT(Vector2::Dot(toStart.Normalized(), toEnd.Normalized()), -0.99f);
  const float heading = plane->angle()->value;
  const float rad = heading * 3.14159265f / 180.0f;
  // Heading 0 points up the y axis and positive angles turn counter-clockwise: 90 degrees gives
  // {-1, 0}, which is left.
  const Vector2 dir{-std::sin(rad), std::cos(rad)};
  EXPECT_GT(Vector2::Dot(dir, toEnd.Normalized()), 0.99f);

  // The call's cool-down: CallMissilePlaneDelay (5 s), then it may be asked for again.
  StepSeconds(4.9f);
  EXPECT_TRUE(tank->hasMissileFire());
  StepSeconds(0.2f);
  EXPECT_FALSE(tank->hasMissileFire());
}

TEST_F(FireSystemTest, AShellTableWithoutTheTanksShellIsAnError) {
  GameEntity* tank = OpponentTank({0, 0}, /*bulletId=*/9999);
  ControlerManager::GetInstance().OpenFire(tank);
  // This frame must pass without an error. The shell's row is needed only when the shell is made,
  // on the second frame, so the throw is expected there.
  Step();
  EXPECT_THROW(Step(), engine::Error);
}

}  // namespace
