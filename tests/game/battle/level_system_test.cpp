/*
 * Checks how experience turns into levels and how a level changes a tank's figures in classic and
 * chaos mode. AddExpAndScore updates the record and leaves a LevelUp component on the tank; the
 * level system applies it in the next frame, which is why the tests run a frame before reading the
 * new figures. Expected figures are worked out from the config tables, so they follow changes to
 * the table values.
 */
#include <cmath>
#include <set>

#include "battle_fixture.h"
#include "game/battle/exp_award.h"
#include "game/config/table_row.h"

namespace {

class LevelTest : public BattleFixture {
 protected:
  // The lookup result is dereferenced unchecked, so the id must exist in the table.
  const TableRow& TankRow(int id) { return *services->config->tankDataDict.TryGet(id); }
  const TableRow& ShellRow(int id) { return *services->config->bulletDataDict.TryGet(id); }
  // Works out an expected figure from a row's low and high columns at the given level, before any
  // rounding; callers floor it for health.
  float Interp(const TableRow& row, const char* lo, const char* hi, int level) {
    return UserData::GetValueByMaxAndMin(TableRead::Number(row, lo), TableRead::Number(row, hi),
                                         level);
  }
};

TEST_F(LevelTest, AnAwardRaisesOneLevelAtMostAndKeepsTheSurplus) {
  GameEntity* tank = Opponent({0, 0});
  TempTankData& r = Record(tank);
  ASSERT_EQ(r.NextLevelExp, 100);
  int tankLevel = r.TankLevel;
  // 350 - 100 leaves 250. The surplus stays in CurrentExp, and the single award asks for level 2
  // only.
  AddExpAndScore(tank, 350, 0, true);
  EXPECT_EQ(r.CurrentExp, 250);
  EXPECT_EQ(r.TankLevel, tankLevel + 1);
  EXPECT_EQ(tank->levelUp()->value, 2);
  RunFrames(1);
  EXPECT_EQ(r.Level, 2);
  EXPECT_EQ(r.NextLevelExp, UserData::GetNextBattleLevelExp(2));
  EXPECT_EQ(r.Kill, 1);
  EXPECT_EQ(r.ContinueKill, 0) << "an opponent's kill streak is not counted";
}

TEST_F(LevelTest, AwardEdges) {
  GameEntity* tank = Opponent({0, 0});
  TempTankData& r = Record(tank);
  // With -1 as the threshold nothing is subtracted, so all 5000 points stay in CurrentExp.
  r.NextLevelExp = -1;  // no further level
  AddExpAndScore(tank, 5000, 0, false);
  EXPECT_FALSE(tank->hasLevelUp());
  EXPECT_EQ(r.CurrentExp, 5000);

  // 150 + 60 = 210 passes the round's best of 200, so the best score has to rise with it.
  profile().roundMaxScore = 200;
  r.Score = 150;
  AddExpAndScore(tank, 0, 60, false);
  EXPECT_EQ(r.Score, 210);
  EXPECT_EQ(profile().roundMaxScore, 210);
  AddExpAndScore(tank, 0, -500, false);  // only a positive score counts
  EXPECT_EQ(r.Score, 210);

  tank->AddDestroyed(true);
  AddExpAndScore(tank, 10, 10, false);
  EXPECT_EQ(r.CurrentExp, 5000) << "a destroyed tank gains nothing";
}

TEST_F(LevelTest, ThePlayersKillsSpeedUpTheOpponentsButNotBelowATenth) {
  GameEntity* player = Player();
  // Rules out level-ups, so the loops below exercise the kill counting alone.
  Record(player).NextLevelExp = -1;
  profile().aiBrainInterval = 1.0f;
  for (int i = 0; i < 10; ++i) AddExpAndScore(player, 0, 0, true);
  EXPECT_NEAR(profile().aiBrainInterval, 0.8f, 1e-5f);
  for (int i = 0; i < 100; ++i) AddExpAndScore(player, 0, 0, true);
  // Ten kills took the interval from 1.0 to 0.8, or 0.02 each. At that rate 110 kills would take
  // it below zero, so this value shows the lower limit holding.
  EXPECT_FLOAT_EQ(profile().aiBrainInterval, 0.1f);
  EXPECT_EQ(Record(player).ContinueKill, 110);
  EXPECT_EQ(profile().relifeKill, 110);
}

TEST_F(LevelTest, ClassicLevelsMoveEveryFigureOneStepAndExtrapolatePastTheTable) {
  profile().mode = GameMode::CLASSIC_MODE;
  // Starts at the top tank level, where health equals the Max_Hp column; one more level reaches 26
  // and goes past the table.
  profile().playerData.TankLevel = UserData::MAX_TANK_LEVEL;
  GameEntity* player = Player();
  TempTankData& r = Record(player);
  const TableRow& t = TankRow(r.ID);
  const TableRow& s = ShellRow(r.BulletID);
  int maxHp = static_cast<int>(std::floor(TableRead::Number(t, "Max_Hp")));
  EXPECT_EQ(r.MaxHp, maxHp);
  EXPECT_EQ(r.LevelUpTimes, 0) << "the first level is not a level-up";

  // Nearly empty health makes the refill on level-up visible.
  r.Hp = 1;
  r.NextLevelExp = 100;
  AddExpAndScore(player, 100, 0, false);
  RunFrames(1);
  EXPECT_EQ(r.Level, 2);
  EXPECT_EQ(r.TankLevel, 26);
  EXPECT_EQ(r.MaxHp, static_cast<int>(std::floor(Interp(t, "Min_Hp", "Max_Hp", 26))));
  EXPECT_GT(r.MaxHp, maxHp);
  EXPECT_EQ(r.Hp, r.MaxHp) << "a classic level refills health";
  EXPECT_FLOAT_EQ(r.AtkRange, Interp(s, "Min_Atk.Range", "Max_Atk.Range", 26));
  EXPECT_FLOAT_EQ(r.MoveSpeed, Interp(t, "Min_Spd", "Max_Spd", 26));
  EXPECT_FLOAT_EQ(r.AngleSpeed, 270.0f);
  EXPECT_FLOAT_EQ(r.CallMissilePlaneDelay, 5.0f);
  EXPECT_EQ(r.LevelUpTimes, 1);
}

TEST_F(LevelTest, ARevivedPlayerAboveLevelOneCountsALevelUpOnItsNewTank) {
  profile().playerData.Level = 4;
  Player();
  EXPECT_EQ(profile().playerData.LevelUpTimes, 1);
}

TEST_F(LevelTest, ChaosNewTanksUseTheirStatLevelsAndKeepHealthOnLevels) {
  profile().mode = GameMode::CHAO_MODE;
  GameEntity* tank = entities->CreateAIEntity({0, 0}, 1, 1, 20, 1, 1, 1, 1, 1);
  RunFrames(1);
  TempTankData& r = Record(tank);
  const TableRow& t = TankRow(r.ID);
  EXPECT_EQ(r.MaxHp, static_cast<int>(std::floor(Interp(t, "Min_Hp", "Max_Hp", 20))));
  // A low value that differs from the maximum, so that a refill can be told from health left
  // alone. Either result is accepted because the skill taken may or may not be the HP one.
  r.Hp = 5;
  tank->ReplaceLevelUp(2);
  RunFrames(1);
  EXPECT_EQ(r.Level, 2);
  EXPECT_TRUE(r.Hp == 5 || r.Hp == r.MaxHp) << "only the HP skill refills";
  EXPECT_EQ(r.NextLevelExp, UserData::GetNextBattleLevelExp(2));
}

TEST_F(LevelTest, ChaosOpponentsNeverTakeTheLastOfferedSkill) {
  profile().mode = GameMode::CHAO_MODE;
  // Collects the skills raised over 40 tanks, since one tank alone would not show which skills can
  // be picked. ATKSPD must never turn up.
  std::set<std::string> raised;
  for (int i = 0; i < 40; ++i) {
    GameEntity* tank = Opponent({0, 0});
    TempTankData& r = Record(tank);
    // Levels before the level-up; a skill counts as raised when its level is exactly one higher
    // afterwards.
    int hp = r.HpLv, atk = r.AtkLv, spd = r.AtkSpdLv;
    tank->ReplaceLevelUp(3);
    RunFrames(1);
    if (r.HpLv == hp + 1) raised.insert("HP");
    if (r.AtkLv == atk + 1) raised.insert("ATK");
    if (r.AtkSpdLv == spd + 1) raised.insert("ATKSPD");
    // Removes the tank before the next round of the loop makes another at the same spot.
    tank->AddDestroyed(true);
    RunFrames(1);
  }
  EXPECT_EQ(raised, (std::set<std::string>{"HP", "ATK"}));
}

TEST_F(LevelTest, ChaosPlayerLevelsQueueAnOffer) {
  profile().mode = GameMode::CHAO_MODE;
  GameEntity* player = Player();
  EXPECT_TRUE(profile().SkillList.empty()) << "the first level offers nothing";
  player->ReplaceLevelUp(6);
  RunFrames(1);
  ASSERT_EQ(profile().SkillList.size(), 1u);
  const std::vector<SkillData>& offer = profile().SkillList.front();
  EXPECT_EQ(offer.size(), 3u);
  EXPECT_NE(std::find(offer.begin(), offer.end(), SkillData::CRIT), offer.end());
  EXPECT_EQ(profile().playerData.LevelUpTimes, 1);
}

}  // namespace
