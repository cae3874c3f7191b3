// The shell, missile, explosion and flash behaviours in flight: motion, strikes, walls, range
// and the view, with contacts recorded as the weapon views record them.
#include "game/battle/weapons_fixture.h"

#include "game/battle/logic_base.h"
#include "game/battle/missile_bullet_logic.h"

namespace {

using engine::Vector2;

class WeaponLogicTest : public WeaponsFixture {
 protected:
  // A computer tank at the origin firing straight up a shell of table row `bulletId`; returns
  // the shell once it flies.
  GameEntity* Fire(int bulletId, Vector2 from = {0, 0}) {
    shooter = OpponentTank(from, bulletId);
    ControlerManager::GetInstance().OpenFire(shooter);
    Step(3);  // START, "shoot" -> the shell, its behaviour starts
    std::vector<GameEntity*> shells = Shells();
    EXPECT_EQ(shells.size(), 1u);
    return shells.empty() ? nullptr : shells.front();
  }
  // Flies the shell frame by frame until it is recycled (or `frames` ran out); returns where it
  // was when its behaviour ended it.
  Vector2 FlyOut(GameEntity* shell, int frames = 120) {
    Vector2 end = shell->position()->value;
    bool ended = false;
    for (int i = 0; i < frames && shell->hasBullet(); ++i) {
      if (!ended && shell->bullet()->state == AttackState::OVER) {
        end = shell->position()->value;
        ended = true;
      }
      Step();
    }
    return end;
  }
  std::vector<Vector2> BoomPositions() {
    std::vector<Vector2> out;
    for (GameEntity* b : Booms()) out.push_back(b->position()->value);
    return out;
  }

  GameEntity* shooter = nullptr;
};

// Range 10, straight up at 20 units per second: half a second of flight.
TEST_F(WeaponLogicTest, AtItsRangeAShellVanishesOrExplodesByKind) {
  struct Case {
    int bulletId;
    const char* logic;
    bool explodesAtRange;
  };
  const Case cases[] = {
      {1, "BulletLogic1", false}, {2, "BulletLogic2", false}, {18, "BulletLogic3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logic);
    GameEntity* shell = Fire(c.bulletId);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->hasCollisionList(), true);
    // Shells that deal contact damage themselves are hurting weapons.
    EXPECT_EQ(shell->isHurtWeapon(), c.bulletId != 18);
    const Vector2 last = FlyOut(shell);
    EXPECT_FALSE(shell->hasBullet());  // recycled
    EXPECT_NEAR(last.x, 0.0f, 1e-4f);
    // Ended within a frame of reaching its range (the view had moved it once more by then).
    EXPECT_GE(last.y, 10.0f);
    EXPECT_LT(last.y, 10.0f + 2.0f * 20.0f / 60.0f + 1e-3f);
    const std::vector<Vector2> booms = BoomPositions();
    ASSERT_EQ(booms.size(), c.explodesAtRange ? 1u : 0u);
    if (c.explodesAtRange) {
      EXPECT_GE(booms[0].y, 10.0f);  // where the shell stood when its range was reached
      EXPECT_LT(booms[0].y, 10.0f + 20.0f / 60.0f + 1e-3f);
      EXPECT_EQ(Booms()[0]->tempAsset()->name, "boom_rocket_1");
    }
    for (GameEntity* b : Booms()) Discard(b);
    Discard(shooter);
    Step();
  }
}

TEST_F(WeaponLogicTest, AtAWallShellsOneAndThreeExplodeAndThePenetratorStops) {
  const struct {
    int bulletId;
    bool explodes;
  } cases[] = {{1, true}, {2, false}, {18, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bulletId);
    GameEntity* shell = Fire(c.bulletId);
    ASSERT_NE(shell, nullptr);
    Step(6);
    const Vector2 wallAt = shell->position()->value;
    StrikeWall(shell);
    Step(2);  // ended, then recycled
    EXPECT_FALSE(shell->hasBullet()) << "the wall ends the shell";
    ASSERT_EQ(Booms().size(), c.explodes ? 1u : 0u);
    if (c.explodes) {
      EXPECT_NEAR(Vector2::Distance(Booms()[0]->position()->value, wallAt), 0, 0.5f);
    }
    for (GameEntity* b : Booms()) Discard(b);
    Discard(shooter);
    Step();
  }
}

TEST_F(WeaponLogicTest, ADirectHitExplodesAtTheShellAndRecordsTheAttacker) {
  GameEntity* target = OpponentTank({0, 6});
  GameEntity* shell = Fire(1);
  ASSERT_NE(shell, nullptr);
  Step(12);
  Strike(shell, target);
  const Vector2 at = shell->position()->value;
  Step(2);
  ASSERT_EQ(Booms().size(), 1u);
  GameEntity* boom = Booms()[0];
  EXPECT_NEAR(Vector2::Distance(boom->position()->value, at), 0.0f, 0.5f);
  EXPECT_EQ(boom->tempAsset()->name, "boom_1");
  EXPECT_EQ(boom->attackProp()->hashCode, shooter->view()->instance->viewObject()->instanceId());
  EXPECT_FALSE(boom->attackProp()->isPlayer);
  EXPECT_TRUE(PlayedEffects().empty());  // a computer tank's explosion is silent
  EXPECT_FALSE(shell->hasBullet());
}

TEST_F(WeaponLogicTest, RocketExplodesAtItsFirstRecordedPoint) {
  GameEntity* shell = Fire(18);
  ASSERT_NE(shell, nullptr);
  Step(4);
  shell->collisionList()->list.push_back(Crate({0, 3}));
  shell->collisionList()->posList.push_back({0.5f, 3.0f});
  shell->collisionList()->posList.push_back({9.0f, 9.0f});
  Step();
  ASSERT_EQ(BoomPositions(), (std::vector<Vector2>{{0.5f, 3.0f}}));
  // Its explosion is the damaging kind, which strikes what touches it while it lasts.
  GameEntity* boom = Booms()[0];
  Step();
  EXPECT_TRUE(boom->isHurtWeapon());
  EXPECT_TRUE(boom->hasCollisionList());
}

TEST_F(WeaponLogicTest, PenetratorPassesThroughTwoTanksWithAnExplosionAtEachThenStopsAtAWall) {
  GameEntity* first = OpponentTank({0, 3});
  GameEntity* second = OpponentTank({0, 6});
  GameEntity* shell = Fire(2);
  ASSERT_NE(shell, nullptr);
  bool struckFirst = false, struckSecond = false;
  for (int i = 0; i < 30 && shell->hasBullet(); ++i) {
    const float y = shell->position()->value.y;
    if (!struckFirst && y >= 3.0f) {
      Strike(shell, first);
      struckFirst = true;
    }
    if (!struckSecond && y >= 6.0f) {
      Strike(shell, second);
      struckSecond = true;
    }
    if (y >= 8.0f) StrikeWall(shell);
    Step();
  }
  EXPECT_TRUE(struckFirst && struckSecond);
  EXPECT_FALSE(shell->hasBullet());
  // One explosion at each tank, none at the wall.
  EXPECT_EQ(BoomPositions(), (std::vector<Vector2>{{0, 3}, {0, 6}}));
}

TEST_F(WeaponLogicTest, APooledPenetratorStartsEachFlightWithNothingStruck) {
  GameEntity* target = OpponentTank({0, 4});
  IBulletLogic* firstLogic = nullptr;
  for (int flight = 0; flight < 2; ++flight) {
    SCOPED_TRACE(flight);
    GameEntity* shell = Fire(2);
    ASSERT_NE(shell, nullptr);
    if (flight == 0) firstLogic = shell->bullet()->logic;
    EXPECT_EQ(shell->bullet()->logic, firstLogic);  // the recycled behaviour, reused
    Step(6);
    Strike(shell, target);
    Step();
    EXPECT_EQ(Booms().size(), 1u) << "the same tank struck again in a new flight explodes again";
    FlyOut(shell);
    for (GameEntity* b : Booms()) Discard(b);
    Discard(shooter);
    Step();
  }
}

TEST_F(WeaponLogicTest, PlayersShellEndsOffScreenAndAnOpponentsFliesOn) {
  PlayerTank({0, 0});  // the camera looks at the player
  Step();
  struct Case {
    bool byPlayer;
    bool alive;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.byPlayer);
    GameEntity* shell = entities->CreateBulletEntity();
    shell->AddConfigData(services->config->bulletDataDict.TryGet(1));
    shell->AddBullet(AttackState::START,
                     services->poolService->Spawn<IBulletLogic>("BulletLogic1"));
    shell->AddPosition({0, 0});
    shell->AddAngle(0.0f);
    shell->AddAttackProp(0, 1000.0f, 10.0f, c.byPlayer);
    shell->AddSpeed(20.0f);
    Step(2);
    shell->ReplacePosition({500, 500});  // far off screen
    Step(2);                             // the behaviour ends it, then it is recycled
    EXPECT_EQ(shell->hasBullet(), c.alive);
    EXPECT_TRUE(Booms().empty());
    if (shell->hasBullet()) Discard(shell);
    Step();
  }
}

class MissileTest : public WeaponLogicTest {
 protected:
  // A missile at `from` launched at `target` (recorded at `recorded`), owned by `owner`.
  GameEntity* Missile(Vector2 from, GameEntity* target, Vector2 recorded, GameEntity* owner) {
    GameEntity* m = entities->CreateBulletEntity();
    m->AddBullet(AttackState::START,
                 services->poolService->Spawn<IBulletLogic>("MissileBulletLogic"));
    m->AddPosition(from);
    m->AddAngle(0.0f);
    m->AddSpeed(10.0f);
    m->AddTarget(target, recorded);
    m->AddOwner(owner, owner->view()->instance->viewObject());
    return m;
  }
};

TEST_F(MissileTest, FollowsAMovingTargetAndExplodesWithinOneUnit) {
  GameEntity* owner = OpponentTank({-20, 0});
  owner->vehiclePlayingData()->value->Atk = 7;
  GameEntity* target = OpponentTank({0, 10});
  GameEntity* missile = Missile({0, 0}, target, {0, 10}, owner);
  Step(2);
  EXPECT_NEAR(missile->angle()->value, 0.0f, 1e-3f);  // straight up at the target
  // The target drives right at 4 units per second; the missile turns after it.
  for (int i = 0; i < 240 && missile->hasBullet(); ++i) {
    target->ReplacePosition(target->position()->value + Vector2{4.0f / 60.0f, 0});
    Step();
    if (missile->hasBullet()) {
      const float a = MissileBulletLogic::MakeSureRightRotation(missile->angle()->value);
      EXPECT_TRUE(a > 180.0f || a == 0.0f) << "heads right of up (clockwise)";
    }
  }
  EXPECT_FALSE(missile->hasBullet());
  ASSERT_EQ(Booms().size(), 1u);
  GameEntity* boom = Booms()[0];
  EXPECT_LT(Vector2::Distance(boom->position()->value, target->position()->value), 1.1f);
  EXPECT_EQ(boom->tempAsset()->name, "boom_19");
  EXPECT_EQ(boom->attackProp()->atk, 21.0f);  // 3 x the owner's Atk
  EXPECT_EQ(boom->attackProp()->attackDist, 10.0f);
  EXPECT_EQ(boom->attackProp()->hashCode, owner->view()->instance->viewObject()->instanceId());
  EXPECT_FALSE(boom->attackProp()->isPlayer);
}

TEST_F(MissileTest, FallsBackToTheRecordedPointWhenTheTargetIsGone) {
  GameEntity* owner = OpponentTank({-20, 0});
  GameEntity* target = OpponentTank({0, 10});
  GameEntity* missile = Missile({0, 0}, target, {6, 8}, owner);
  Step(2);
  Discard(target);
  Step();  // recycled: the entity has no Position any more
  ASSERT_FALSE(target->hasPosition());
  for (int i = 0; i < 240 && missile->hasBullet(); ++i) Step();
  ASSERT_EQ(Booms().size(), 1u);
  EXPECT_LT(Vector2::Distance(Booms()[0]->position()->value, {6, 8}), 1.0f);
}

TEST_F(MissileTest, AMissileWhoseOwnerWasRecycledDoesNoHarm) {
  GameEntity* owner = OpponentTank({-20, 0});
  GameEntity* target = OpponentTank({0, 3});
  GameEntity* missile = Missile({0, 0}, target, {0, 3}, owner);
  Discard(owner);
  for (int i = 0; i < 120 && missile->hasBullet(); ++i) Step();
  EXPECT_FALSE(missile->hasBullet());
  EXPECT_TRUE(Booms().empty());
}

TEST_F(WeaponLogicTest, ExplosionsPlayTheirHitAnimationAndEndWhenTheViewSaysSo) {
  GameEntity* boom = LogicBase::CreateBoxBoom(contexts, {1, 2});
  ASSERT_NE(boom, nullptr);
  Step(2);
  ASSERT_TRUE(boom->hasAnimalName());
  EXPECT_EQ(boom->animalName()->value, "hit");
  EXPECT_EQ(boom->boom()->state, AttackState::ATTACKING);
  StepSeconds(1.0f);
  EXPECT_TRUE(boom->hasBoom());  // lasts until its view ends it
  boom->boom()->state = AttackState::OVER;
  Step();
  EXPECT_FALSE(boom->hasBoom());  // recycled
}

}  // namespace
