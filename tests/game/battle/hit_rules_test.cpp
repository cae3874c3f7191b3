/*
 * Checks what a hit does to tanks and crates: the damage chosen, the outcome returned, and the
 * score, experience and drops that follow. Each test sets the tank records and the shared player
 * profile by hand, calls HitRules directly and reads the same records back. A hit marks its victim
 * as destroyed and its killer as due a level at once, but other systems act on those marks in the
 * next frame, so a test that needs the final state has to run one.
 */
#include "battle_fixture.h"
#include "game/battle/hit_rules.h"

namespace {

class HitRulesTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    player = Player({0, 0});
    // The opponent is level 3, which the kill rewards below are computed from.
    enemy = Opponent({5, 0}, 3);
  }
  HitOutcome HitTank(GameEntity* victim, GameEntity* attacker, int atk) {
    return HitRules::TankUnderAttack(*services, victim, attacker, atk);
  }

  GameEntity* player = nullptr;
  GameEntity* enemy = nullptr;
};

// At level 1 a hit costs 1000 / 5 = 200. A revived player with fewer than two kills since loses
// 1000 / 4 = 250, and otherwise the shell's own 37 counts. The level 1 rule is decided first.
TEST_F(HitRulesTest, PlayerTakesFixedFractionsAtLevelOneAndAfterARevive) {
  TempTankData& me = Record(player);
  me.MaxHp = me.Hp = 1000;
  struct Case {
    const char* label;
    int level;
    bool relife;
    int relifeKill;
    int expected;
  };
  const std::vector<Case> cases = {
      {"level 1: a fifth whatever the shell", 1, false, 0, 200},
      {"level 1 wins over the revive rule", 1, true, 0, 200},
      {"revived, no kill yet: a quarter", 2, true, 0, 250},
      {"revived, one kill: still a quarter", 2, true, 1, 250},
      {"revived, two kills: the shell's attack", 2, true, 2, 37},
      {"not revived: the shell's attack", 2, false, 0, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one record, so health is refilled before each hit.
    me.Hp = 1000;
    me.Level = c.level;
    profile().isRelife = c.relife;
    profile().relifeKill = c.relifeKill;
    EXPECT_EQ(HitTank(player, enemy, 37), HitOutcome::Hurt);
    EXPECT_EQ(me.Hp, 1000 - c.expected);
  }
}

// The fraction is taken from maximum health, not from what is left: four hits leave one fifth and
// the fifth hit removes it. A share of the remaining health would never reach zero. The attack of
// 1 shows that the shell plays no part.
TEST_F(HitRulesTest, FiveHitsDestroyThePlayerAtLevelOne) {
  TempTankData& me = Record(player);
  ASSERT_EQ(me.Level, 1);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(HitTank(player, enemy, 1), HitOutcome::Hurt);
  EXPECT_EQ(HitTank(player, enemy, 1), HitOutcome::Destroyed);
  EXPECT_TRUE(player->hasDestroyed());
  EXPECT_EQ(profile().state, PlayerState::DEAD);
  EXPECT_FLOAT_EQ(profile().deadDelay, 1.0f);
  EXPECT_EQ(HitTank(player, enemy, 1), HitOutcome::Ignored) << "a destroyed tank takes no hit";
}

TEST_F(HitRulesTest, PlayerShotsFollowTheFirstRoundsAndFirstKillsRules) {
  TempTankData& foe = Record(enemy);
  struct Case {
    const char* label;
    int playTimes;
    int kills;
    bool relife;
    int relifeKill;
    int expectedDamage;  // of a 10-point shell on a 400 / 400 tank
  };
  const std::vector<Case> cases = {
      {"first rounds, no kill: destroyed at once", 0, 0, false, 0, 400},
      {"second round, no kill: destroyed at once", 1, 0, false, 0, 400},
      {"first rounds after a kill: the shell's attack", 1, 1, false, 0, 10},
      {"third round, no kill: half", 2, 0, false, 0, 200},
      {"third round, one kill: half", 5, 1, false, 0, 200},
      {"third round, two kills: the shell's attack", 5, 2, false, 0, 10},
      {"revived with two round kills and one since: half", 5, 2, true, 1, 200},
  };
  // With no kill in the first two rounds the damage is the full 400. From the third round on,
  // fewer than two kills gives half, 200. After a revive the kills since then are counted instead,
  // so the last case still gets half despite two round kills.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    foe.MaxHp = foe.Hp = 400;
    profile().localData.PlayTimes = c.playTimes;
    profile().playerData.Kill = c.kills;
    profile().isRelife = c.relife;
    profile().relifeKill = c.relifeKill;
    EXPECT_EQ(HitRules::TankDamage(*enemy, player, 10, player), c.expectedDamage);
  }
}

TEST_F(HitRulesTest, AKillAwardsTheKillerAndMayLevelItUp) {
  TempTankData& me = Record(player);
  TempTankData& foe = Record(enemy);
  profile().localData.PlayTimes = 0;  // the first shot kills
  // Starting from level 2 makes the expected LevelUp value 3.
  me.Level = 2;
  ASSERT_EQ(foe.Level, 3);
  me.CurrentExp = 0;
  me.NextLevelExp = 250;
  int scoreBefore = me.Score;
  int tankLevelBefore = me.TankLevel;

  EXPECT_EQ(HitTank(enemy, player, 1), HitOutcome::Destroyed);
  EXPECT_TRUE(enemy->hasDestroyed());
  EXPECT_EQ(me.Kill, 1);
  EXPECT_EQ(me.Score, scoreBefore + 150);      // Level x 50
  EXPECT_EQ(me.CurrentExp, 300 - 250);         // Level x 100, one level taken off
  EXPECT_EQ(me.TankLevel, tankLevelBefore + 1);
  ASSERT_TRUE(player->hasLevelUp());
  EXPECT_EQ(player->levelUp()->value, 3);
  EXPECT_EQ(profile().relifeKill, 1);

  RunFrames(1);  // the level system applies it, the destruction system recycles the opponent
  EXPECT_EQ(me.Level, 3);
  EXPECT_FALSE(player->hasLevelUp());
  EXPECT_EQ(enemy->componentCount(), 0);
}

// The shooter may be gone when its shell lands, so a null attacker has to work: 30 - 12 leaves 18,
// and the next 20 destroys the tank with nobody credited.
TEST_F(HitRulesTest, AShotFromAGoneTankHurtsButAwardsNobody) {
  TempTankData& foe = Record(enemy);
  foe.MaxHp = foe.Hp = 30;
  EXPECT_EQ(HitTank(enemy, nullptr, 12), HitOutcome::Hurt);
  EXPECT_EQ(foe.Hp, 18);
  int exp = Record(player).CurrentExp;
  EXPECT_EQ(HitTank(enemy, nullptr, 20), HitOutcome::Destroyed);
  EXPECT_EQ(Record(player).CurrentExp, exp);
  EXPECT_EQ(Record(player).Kill, 0);
}

TEST_F(HitRulesTest, ACrateBreaksOnItsSecondHitWhateverTheAttack) {
  GameEntity* crate = entities->CreateBoxEntiy({2, 2});
  TempTankData& me = Record(player);
  // Keeps the crate's 10 experience below the next level; a level-up would subtract from
  // CurrentExp and spoil the comparison.
  me.NextLevelExp = 1000;
  int exp = me.CurrentExp;
  int score = me.Score;
  EXPECT_EQ(HitRules::BoxUnderAttack(*services, crate, player, 9999), HitOutcome::Hurt);
  // Each hit takes one point whatever the attack, so 9999 leaves 1 and the following hit of 0
  // still breaks the crate.
  EXPECT_EQ(crate->box()->hp, 1);
  EXPECT_FALSE(crate->hasDestroyed());
  EXPECT_EQ(HitRules::BoxUnderAttack(*services, crate, player, 0), HitOutcome::Destroyed);
  EXPECT_TRUE(crate->hasDestroyed());
  EXPECT_EQ(me.CurrentExp, exp + 10);
  EXPECT_EQ(me.Score, score + 10);
  EXPECT_EQ(me.Kill, 0);
  EXPECT_EQ(HitRules::BoxUnderAttack(*services, crate, player, 5), HitOutcome::Ignored);
}

TEST_F(HitRulesTest, AboutHalfOfTheBrokenThingsDropAPowerUp) {
  engine::ecs::Group* drops =
      Contexts::sharedInstance().game.GetGroup(GameMatcher::BufferBox());
  // Drops are measured as a difference, so boxes already in the group do not count.
  int before = drops->count();
  const int crates = 200;
  for (int i = 0; i < crates; ++i) {
    GameEntity* crate = entities->CreateBoxEntiy({0, 0});
    HitRules::BoxUnderAttack(*services, crate, nullptr, 1);
    HitRules::BoxUnderAttack(*services, crate, nullptr, 1);
  }
  int dropped = drops->count() - before;
  // The drop is random, so the test accepts a band: more than 70 and fewer than 130 of 200 crates,
  // around an expected 100.
  EXPECT_GT(dropped, crates * 35 / 100);
  EXPECT_LT(dropped, crates * 65 / 100);
}

}  // namespace
