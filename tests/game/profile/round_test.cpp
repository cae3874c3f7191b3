/*
 * Drives a profile through the life of one round and compares plain fields with fixed numbers:
 * experience curves, stat interpolation, opponent set-up, skill offers, coins and the final
 * folding into the saved counters. Tests write the public fields of `user` directly, call one
 * method and read the same fields back, so the expected values double as a record of the formulas.
 * Tests that rely on the stored profile call Load before anything else. Random results are drawn
 * many times and collected in a set, which pins both the values that occur and those that must
 * not.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/error.h"
#include "game/profile/temp_bullet_data.h"
#include "profile_fixture.h"

namespace profile_test {
namespace {

TEST_F(ProfileTest, CoinsFromRankKillsAndScore) {
  // Each entry is 100 / rank rounded down, plus 1: rank 3 gives 33 + 1 = 34, rank 7 gives 14 + 1 =
  // 15.
  const int rankTerms[] = {101, 51, 34, 26, 21, 17, 15, 13, 12, 11};
  for (int rank = 1; rank <= 10; ++rank) {
    user->roundRank = rank;
    user->playerData.Kill = 0;
    user->playerData.Score = 0;
    // The extra 1 is the smallest share that kills and score contribute, so a round without either
    // still pays it.
    EXPECT_EQ(user->CacuMoney(), rankTerms[rank - 1] + 1) << "rank " << rank;
  }
  struct Case {
    int rank;
    int kills;
    int score;
    int coins;
  };
  // Ten coins a kill and a tenth of the score, rounded down, come on top of the rank term: rank 4
  // with 3 kills and 1234 points gives 26 + 30 + 123 = 179. Rank 7 with 9 points would add 0, but
  // the share does not fall below 1, hence 15 + 1 = 16.
  const Case cases[] = {{1, 0, 0, 102}, {3, 2, 95, 63},    {10, 5, 19, 62},
                        {2, 1, 10, 62}, {4, 3, 1234, 179}, {7, 0, 9, 16}};
  for (const auto& c : cases) {
    user->roundRank = c.rank;
    user->playerData.Kill = c.kills;
    user->playerData.Score = c.score;
    EXPECT_EQ(user->CacuMoney(), c.coins) << c.rank << " " << c.kills << " " << c.score;
  }
}

TEST(ProfileRoundFormulas, InRoundExperienceCurve) {
  struct Case {
    int level;
    int exp;
  };
  // The need is level times a factor that grows by band: 100 up to level 4, 200 from 5, 300 from
  // 16, 400 from 25 and 500 at 36. The rows sit on both sides of each change, so a band moved by
  // one level fails: 15 x 200 = 3000, but 16 x 300 = 4800.
  const Case cases[] = {{0, 0},     {1, 100},   {2, 200},   {4, 400},    {5, 1000},   {14, 2800},
                        {15, 3000}, {16, 4800}, {24, 7200}, {25, 10000}, {35, 14000}, {36, 18000}};
  for (const auto& c : cases) EXPECT_EQ(UserData::GetNextBattleLevelExp(c.level), c.exp) << c.level;
}

TEST(ProfileRoundFormulas, ProfileExperienceCurve) {
  // Level 1 is a special case, because the formula for the later levels would give 0 there and the
  // first level would cost nothing.
  EXPECT_EQ(UserData::GetAppNextPlayerLevelExp(1), 30);
  for (int level = 2; level <= 2000; ++level) {
    // ASSERT stops at the first wrong level; an error in the formula would otherwise print up to
    // 1999 failures.
    ASSERT_EQ(UserData::GetAppNextPlayerLevelExp(level), 72 * (level - 1)) << level;
  }
}

TEST(ProfileRoundFormulas, StatInterpolation) {
  struct Case {
    float min;
    float max;
    int level;
    float value;
  };
  // The value is min + (max - min) / 24 x (level - 1). From 10 to 34 one level adds 1, so level 13
  // gives 22 and level 25 reaches the maximum. Level 26 gives 35: the result is not clamped at
  // max. Equal bounds give the same value at any level.
  const Case cases[] = {{10, 34, 1, 10},  {10, 34, 13, 22},       {10, 34, 25, 34},
                        {10, 34, 26, 35}, {0.1f, 0.58f, 1, 0.1f}, {100, 340, 2, 110},
                        {5, 5, 9, 5}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(UserData::GetValueByMaxAndMin(c.min, c.max, c.level), c.value)
        << c.min << " " << c.max << " " << c.level;
  }
}

// The interpolation runs in single precision and integer stats take the floor of that result:
// 200 / 24 x 15 is 124.99999 in floats (125 exactly), 392 / 24 x 15 is 245.00001 in floats
// (244.99999999999997 in doubles). Either other arithmetic gives a different hit-point value.
TEST_F(ProfileTest, IntegerStatsFloorTheSinglePrecisionResult) {
  struct Case {
    float min;
    float max;
    int level;
    int floored;
  };
  // Level 16 means 15 steps above the minimum. The third row shows that adding a minimum keeps the
  // shortfall (just under 126 becomes 125), and the last is exact, as a control.
  const Case cases[] = {{0, 200, 16, 124}, {0, 392, 16, 245}, {1, 201, 16, 125}, {10, 34, 13, 22}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(std::floor(UserData::GetValueByMaxAndMin(c.min, c.max, c.level))),
              c.floored)
        << c.min << " " << c.max << " " << c.level;
  }

  // The second half sends the same two ranges through AddSkillProperity, so that the path used in
  // play is held to the same rounding as the bare formula.
  config.tankDataDict.Insert(7, TankRow(7, 0, 200));
  TableRow shell = ShellRow(30);
  shell["Min_Atk"] = "0";
  shell["Max_Atk"] = 392;
  config.bulletDataDict.Insert(30, shell);
  TempTankData tank;
  tank.ID = 7;
  tank.BulletID = 30;
  // AddSkillProperity raises the level before it computes, so 15 becomes 16 and the results must
  // match the first two rows above.
  tank.HpLv = 15;
  tank.AtkLv = 15;
  user->AddSkillProperity(SkillData::HP, tank, config);
  user->AddSkillProperity(SkillData::ATK, tank, config);
  EXPECT_EQ(tank.MaxHp, 124);
  EXPECT_EQ(tank.Hp, 124);
  EXPECT_EQ(tank.Atk, 245);
}

TEST_F(ProfileTest, ProfileLevelsFromSecondsSurvived) {
  user->Load(config, store);
  // Seconds are added to experience already held, so a non-zero start shows that the old amount is
  // not overwritten.
  user->localData.CurrentPlayerExp = 20;
  int exp = 0;
  int need = 0;
  int level = 0;
  // The cast drops the fraction, so 75 seconds count. 20 + 75 = 95 covers the 30 of level 1 and
  // leaves 65 toward the 72 of level 2.
  user->playerData.TotalPlayTime = 75.9f;
  EXPECT_TRUE(
      user->CheckPlayerLevelUp(static_cast<int>(user->playerData.TotalPlayTime), exp, need, level));
  EXPECT_EQ(level, 2);
  EXPECT_EQ(exp, 65);
  EXPECT_EQ(need, 72);
  // 65 + 10 = 75 passes 72 by 3, and that surplus carries over into level 3.
  EXPECT_TRUE(user->CheckPlayerLevelUp(10, exp, need, level));
  EXPECT_EQ(level, 3);
  EXPECT_EQ(exp, 3);
  EXPECT_EQ(need, 144);
  // The results are handed out through the reference arguments and also written to the saved
  // record; both must agree.
  EXPECT_EQ(user->localData.PlayerLevel, 3);
  EXPECT_EQ(user->localData.CurrentPlayerExp, 3);
  EXPECT_EQ(user->localData.NextPlayerLevelExp, 144);

  // Several levels at once; the avatars of the reached level unlock.
  EXPECT_TRUE(user->CheckPlayerLevelUp(141 + 216 + 288, exp, need, level));
  // The 3 left over plus 141 make the 144 of level 3, then 216 and 288 pay for levels 4 and 5
  // exactly. Reaching a need exactly is enough to rise, so nothing remains at level 6.
  EXPECT_EQ(level, 6);
  EXPECT_EQ(exp, 0);
  EXPECT_EQ(need, 360);
  EXPECT_EQ(user->localData.AvartarList, (std::vector<int>{0, 1}));

  // One second short of 360: no level is gained, yet the experience is kept.
  EXPECT_FALSE(user->CheckPlayerLevelUp(359, exp, need, level));
  EXPECT_EQ(level, 6);
  EXPECT_EQ(exp, 359);
}

TEST_F(ProfileTest, AFirstRoundWithAKillForcesOneLevel) {
  user->Load(config, store);
  int exp = 0;
  int need = 0;
  int level = 0;
  // Without the last argument 10 seconds are below the 30 needed, so the level stays.
  EXPECT_FALSE(user->CheckPlayerLevelUp(10, exp, need, level));
  EXPECT_EQ(exp, 10);
  EXPECT_EQ(need, 30);
  // The total is only 20 of 30, so the flag alone causes the rise. The collected experience is
  // dropped rather than carried over, which is why exp is 0.
  EXPECT_TRUE(user->CheckPlayerLevelUp(10, exp, need, level, true));
  EXPECT_EQ(level, 2);
  EXPECT_EQ(exp, 0);
  EXPECT_EQ(need, 72);
}

TEST_F(ProfileTest, NewPlayResetsTheRoundAndTakesTheGarageLevel) {
  user->Load(config, store);
  // The garage level differs from 1 and from the round level below, so the checks can tell where
  // each stat level came from.
  user->GetTankItemDataByUID(1)->Level = 7;
  // A reference into the profile: what is set here is what NewPlay changes and what the checks
  // read afterwards.
  TempTankData& p = user->playerData;
  p.Kill = 5;
  p.Score = 900;
  p.Level = 8;
  p.Hp = 40;
  p.CurrentExp = 70;
  p.PlayTime = 12;
  p.TotalPlayTime = 50;
  p.LevelUpTimes = 7;
  p.RelifeCount = 2;
  p.ShotCount = 30;
  p.ContinueKill = 3;
  p.UserName = "Keep";
  p.BulletID = 7;
  user->isRelife = true;
  user->hgName = "Leader";
  // An offer left unanswered in the last round must not show up in the new one.
  user->SkillList = {{SkillData::HP, SkillData::ATK, SkillData::CRIT}};
  // An offset from kNoon lets the check tell a kill time taken from the clock from a fixed start
  // value.
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + 77));

  user->NewPlay();
  EXPECT_FALSE(user->isRelife);
  EXPECT_TRUE(user->hgName.empty());
  EXPECT_FLOAT_EQ(user->roundPlayTime, 180.0f);
  EXPECT_FLOAT_EQ(user->bornTime, 0.0f);
  EXPECT_EQ(user->roundRounceMoeny, 0);
  EXPECT_EQ(user->roundMaxScore, 200);
  EXPECT_EQ(user->roundMinScore, 0);
  EXPECT_EQ(user->roundRank, 10);
  EXPECT_FLOAT_EQ(user->aiBrainInterval, 1.0f);
  EXPECT_EQ(p.Kill, 0);
  EXPECT_EQ(p.Score, 0);
  EXPECT_EQ(p.Level, 1);
  // Hit points stay 0 until the first level-up fills them, so 0 here does not mean a destroyed
  // tank.
  EXPECT_EQ(p.Hp, 0);
  EXPECT_EQ(p.CurrentExp, 0);
  EXPECT_FLOAT_EQ(p.PlayTime, 0.0f);
  EXPECT_FLOAT_EQ(p.TotalPlayTime, 0.0f);
  EXPECT_EQ(p.LevelUpTimes, 0);
  EXPECT_EQ(p.RelifeCount, 0);
  EXPECT_EQ(p.ShotCount, 0);
  EXPECT_EQ(p.ContinueKill, 0);
  EXPECT_EQ(p.LaskKillTime, kNoon + 77);
  // Name, tank and shell are the player's choices, not results of the round, and survive the
  // reset.
  EXPECT_EQ(p.UserName, "Keep");
  EXPECT_EQ(p.ID, 1);
  EXPECT_EQ(p.BulletID, 7);
  // All seven stat levels start from the garage level, while the round level p.Level starts at 1.
  for (int lv : {p.TankLevel, p.HpLv, p.SpeedLv, p.AtkSpdLv, p.AtkRangeLv, p.AtkLv, p.AtkCritLv}) {
    EXPECT_EQ(lv, 7);
  }
  EXPECT_TRUE(user->SkillList.empty());

  // With no garage entry to read a level from, the stat levels fall back to 1 instead of keeping
  // the 7 of the tank before.
  p.ID = 5;  // a tried tank, not owned
  user->NewPlay();
  EXPECT_EQ(p.TankLevel, 1);
  EXPECT_EQ(p.AtkCritLv, 1);
}

// Unlike NewPlay, a revival leaves kills, score, round level and stat levels alone; only what
// belongs to one life is cleared.
TEST_F(ProfileTest, ReplayKeepsTheRoundAndResetsTheLife) {
  user->Load(config, store);
  user->NewPlay();
  TempTankData& p = user->playerData;
  p.Kill = 4;
  p.Score = 321;
  p.Level = 6;
  p.AtkLv = 9;
  p.Hp = 55;  // what the dying life left; the revived tank is refilled by its first level-up
  p.CurrentExp = 50;
  p.PlayTime = 40;
  p.TotalPlayTime = 40;
  user->relifeKill = 2;
  user->bornTime = 6;
  user->aiBrainInterval = 0.5f;
  user->hgName = "x";

  user->Replay();
  EXPECT_TRUE(user->isRelife);
  EXPECT_EQ(user->relifeKill, 0);
  EXPECT_TRUE(user->hgName.empty());
  // The revival is counted here, and CheckGameData later adds that count to the totals.
  EXPECT_EQ(p.RelifeCount, 1);
  EXPECT_FLOAT_EQ(user->bornTime, 0.0f);
  EXPECT_EQ(p.Hp, 0);
  EXPECT_EQ(p.CurrentExp, 0);
  EXPECT_FLOAT_EQ(p.PlayTime, 0.0f);
  EXPECT_FLOAT_EQ(user->aiBrainInterval, 1.0f);
  EXPECT_EQ(p.Kill, 4);
  EXPECT_EQ(p.Score, 321);
  EXPECT_EQ(p.Level, 6);
  EXPECT_EQ(p.AtkLv, 9);
  // PlayTime restarts with each life, TotalPlayTime runs on. The total feeds profile experience
  // and the play-time counters, so clearing it would lose the seconds before the revival.
  EXPECT_FLOAT_EQ(p.TotalPlayTime, 40.0f);
}

TEST_F(ProfileTest, OpponentShellsAreCappedByProfileLevel) {
  user->Load(config, store);
  struct Case {
    int level;
    int highestShell;
  };
  // Each band of five profile levels adds five shells, up to level 20; from 21 on the cap is 22.
  // The rows take both edges of each band.
  const Case cases[] = {{1, 4},   {5, 4},   {6, 9},   {10, 9},  {11, 14},
                        {15, 14}, {16, 19}, {20, 19}, {21, 22}, {40, 22}};
  for (const auto& c : cases) {
    user->localData.PlayerLevel = c.level;
    std::set<int> shells;
    std::set<int> tanks;
    // 40 set-ups of 10 opponents make 400 draws a level, enough for both the lowest and the
    // highest allowed shell to turn up.
    for (int round = 0; round < 40; ++round) {
      user->InitGameData(10, 1, 4);
      // The size stays 10 in each pass, so a set-up replaces the opponents still waiting instead
      // of adding to them.
      ASSERT_EQ(user->AIDataList().size(), 10u);
      for (const TempTankData* r : user->AIDataList()) {
        shells.insert(r->BulletID);
        tanks.insert(r->ID);
        EXPECT_EQ(r->Level, 1);
      }
    }
    EXPECT_EQ(*shells.begin(), 1) << c.level;
    EXPECT_EQ(*shells.rbegin(), c.highestShell) << c.level;
    // The bounds passed are 1 and 4, and tank 4 does not appear: the upper one is exclusive.
    EXPECT_EQ(tanks, (std::set<int>{1, 2, 3})) << c.level;
  }
}

TEST_F(ProfileTest, OpponentRecordsKeepTheirNicknamesThroughThePool) {
  user->Load(config, store);
  // A copy, since the pool shrinks as names are drawn.
  const std::string lastName = UserData::names.back();
  user->InitGameData(10, 1, 6);
  std::set<std::string> drawn;
  for (const TempTankData* r : user->AIDataList()) drawn.insert(r->UserName);
  EXPECT_EQ(drawn.size(), 10u);
  // Drawn names leave the shared pool, 39 - 10 = 29, so no two opponents can carry the same one.
  EXPECT_EQ(UserData::names.size(), 29u);
  EXPECT_EQ(drawn.count(lastName), 0u) << "the last nickname is never drawn while others remain";

  TempTankData* first = user->SpawnAIData();
  TempTankData* second = user->SpawnAIData();
  EXPECT_EQ(user->AIDataList().size(), 8u);
  std::string name = first->UserName;
  int tank = first->ID;
  user->DestroyAIData(first);
  // Handing back a record that already waits has no effect; a second entry would let one record be
  // spawned twice.
  user->DestroyAIData(first);
  ASSERT_EQ(user->AIDataList().size(), 9u);
  // Returned records go to the back of the queue with name and tank unchanged.
  EXPECT_EQ(user->AIDataList().back(), first);
  EXPECT_EQ(first->UserName, name);
  EXPECT_EQ(first->ID, tank);

  // A new set-up returns the waiting names; the one still on the field stays out of the pool.
  user->InitGameData(10, 1, 6);
  // 39 names, less one held by the spawned opponent and ten newly drawn, leaves 28.
  EXPECT_EQ(UserData::names.size(), 39u - 1u - 10u);
  for (const TempTankData* r : user->AIDataList()) EXPECT_NE(r->UserName, second->UserName);

  // InitAIData also takes back the name still on the field. The distinct count then proves that
  // none came back twice.
  user->InitAIData();
  EXPECT_EQ(UserData::names.size(), 39u);
  std::set<std::string> distinct(UserData::names.begin(), UserData::names.end());
  EXPECT_EQ(distinct.size(), 39u);
}

// Nicknames are drawn at an index from 0 to the pool's size - 2: over many set-ups every
// nickname but the last one turns up, the first included.
TEST_F(ProfileTest, EveryNicknameButTheLastCanBeDrawn) {
  user->Load(config, store);
  const std::vector<std::string> pool = UserData::names;
  ASSERT_EQ(pool.size(), 39u);
  std::set<std::string> drawn;
  for (int round = 0; round < 300; ++round) {
    // Each pass must begin with the full pool. The original last name also has to be last again:
    // were names just appended on return, it would move forward and be drawn in a later pass.
    user->InitAIData();
    user->InitGameData(10, 1, 4);
    for (const TempTankData* r : user->AIDataList()) drawn.insert(r->UserName);
  }
  std::set<std::string> expected(pool.begin(), pool.end() - 1);
  EXPECT_EQ(drawn, expected);
}

TEST_F(ProfileTest, EmptyQueuesAreCallerErrors) {
  user->Load(config, store);
  user->InitGameData(1, 1, 4);
  user->SpawnAIData();
  // The only record is already out, so there is nothing to hand over and the call throws rather
  // than returning null.
  EXPECT_THROW(user->SpawnAIData(), engine::Error);
  EXPECT_THROW(user->ShowNextSkillData(), engine::Error);
}

TEST_F(ProfileTest, RandomLevelsStartAtOne) {
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(user->GetRandomLevel(-3, 4));
  // The lower bound of -3 yields nothing below 1, and the upper bound itself is not drawn.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  seen.clear();
  for (int i = 0; i < 500; ++i) seen.insert(user->GetRandomLevel(5, 8));
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
}

TEST_F(ProfileTest, SkillOffersByLevel) {
  using S = SkillData;
  for (int i = 0; i < 50; ++i) {
    // Up to level 5 the offer is fixed; 50 equal answers rule out a random choice.
    EXPECT_EQ(user->GetSkillItem(5), (std::vector<S>{S::HP, S::ATK, S::ATKSPD}));
  }
  struct Case {
    int level;
    std::vector<S> candidates;  // in their order, CRIT last
  };
  // From level 6 an offer is two different stats plus CRIT. SPEED joins the candidates at 11, so
  // levels 6 and 10 share a list.
  const Case cases[] = {{6, {S::HP, S::ATK, S::ATKSPD, S::ATKRANGE, S::CRIT}},
                        {10, {S::HP, S::ATK, S::ATKSPD, S::ATKRANGE, S::CRIT}},
                        {11, {S::HP, S::ATK, S::ATKSPD, S::ATKRANGE, S::SPEED, S::CRIT}}};
  for (const auto& c : cases) {
    std::set<std::vector<S>> offers;
    for (int i = 0; i < 300; ++i) {
      auto offer = user->GetSkillItem(c.level);
      ASSERT_EQ(offer.size(), 3u);
      EXPECT_EQ(offer.back(), S::CRIT);
      auto a = std::find(c.candidates.begin(), c.candidates.end(), offer[0]);
      auto b = std::find(c.candidates.begin(), c.candidates.end(), offer[1]);
      ASSERT_NE(a, c.candidates.end());
      ASSERT_NE(b, c.candidates.end());
      // Comparing positions in the candidate list checks the order and, being strict, also rules
      // out the same stat twice.
      EXPECT_LT(a, b) << "order kept";
      offers.insert(offer);
    }
    // Every pair of the candidates before CRIT is offered.
    std::size_t n = c.candidates.size() - 1;
    // Four candidates before CRIT give 6 pairs and five give 10. A larger count would mean an
    // offer outside the list.
    EXPECT_EQ(offers.size(), n * (n - 1) / 2) << c.level;
  }
}

TEST_F(ProfileTest, SkillOffersQueueInOrder) {
  using S = SkillData;
  user->SkillList.push_back({S::HP, S::ATK, S::ATKSPD});
  user->SkillList.push_back({S::ATK, S::SPEED, S::CRIT});
  EXPECT_EQ(user->ShowNextSkillData(), (std::vector<S>{S::HP, S::ATK, S::ATKSPD}));
  EXPECT_EQ(user->ShowNextSkillData(), (std::vector<S>{S::ATK, S::SPEED, S::CRIT}));
  EXPECT_TRUE(user->SkillList.empty());
}

TEST_F(ProfileTest, SkillsRaiseOneStatLevelAndRecomputeThatStat) {
  // Tank rows: hp 100..340, speed "2".."6.8", crit 0.1.."0.58"; shell rows: atk "10"..34,
  // shell speed 5.."17", range "4"..16. Interpolation step per level: (max - min) / 24.
  struct Case {
    SkillData skill;
    // A pointer to member, so one loop can set and read a different level field for each skill.
    int TempTankData::*level;
    int levelBefore;
    float expected;
  };
  // The level is raised first, so the number of steps equals levelBefore: ATK goes from 12 to 13
  // and gives 10 + 1 x 12 = 22, HP goes from 1 to 2 and gives 100 + 10 = 110.
  const Case cases[] = {
      {SkillData::ATK, &TempTankData::AtkLv, 12, 22.0f},
      {SkillData::HP, &TempTankData::HpLv, 1, 110.0f},
      {SkillData::ATKSPD, &TempTankData::AtkSpdLv, 24, 17.0f},
      {SkillData::ATKRANGE, &TempTankData::AtkRangeLv, 6, 4.0f + 12.0f / 24.0f * 6.0f},
      {SkillData::SPEED, &TempTankData::SpeedLv, 2, 2.0f + 4.8f / 24.0f * 2.0f},
      {SkillData::CRIT, &TempTankData::AtkCritLv, 3, 0.1f + 0.48f / 24.0f * 3.0f},
  };
  for (const auto& c : cases) {
    TempTankData tank;
    tank.ID = 2;
    tank.BulletID = 9;
    // A low value makes the refill by the HP skill visible, and shows that the other skills do not
    // heal.
    tank.Hp = 3;
    tank.*c.level = c.levelBefore;
    TempTankData before = tank;
    user->AddSkillProperity(c.skill, tank, config);
    EXPECT_EQ(tank.*c.level, c.levelBefore + 1) << static_cast<int>(c.skill);
    switch (c.skill) {
      case SkillData::ATK:
        EXPECT_EQ(tank.Atk, static_cast<int>(c.expected));
        break;
      case SkillData::HP:
        EXPECT_EQ(tank.MaxHp, static_cast<int>(c.expected));
        EXPECT_EQ(tank.Hp, tank.MaxHp);
        break;
      case SkillData::ATKSPD:
        EXPECT_FLOAT_EQ(tank.AtkSpd, c.expected);
        break;
      case SkillData::ATKRANGE:
        EXPECT_FLOAT_EQ(tank.AtkRange, c.expected);
        break;
      case SkillData::SPEED:
        EXPECT_FLOAT_EQ(tank.MoveSpeed, c.expected);
        break;
      case SkillData::CRIT:
        EXPECT_FLOAT_EQ(tank.AtkCrit, c.expected);
        break;
    }
    if (c.skill != SkillData::HP) {
      EXPECT_EQ(tank.Hp, before.Hp);
    }
  }

  // Integer stats are floored: hp at level 3 is 120, at level 4 130; atk at level 2 is 11.
  TempTankData tank;
  tank.ID = 1;
  tank.BulletID = 1;
  tank.AtkLv = 1;
  user->AddSkillProperity(SkillData::ATK, tank, config);
  EXPECT_EQ(tank.Atk, 11);

  // A tank or shell missing from its table skips the skill.
  TempTankData stray;
  stray.ID = 99;
  stray.BulletID = 99;
  stray.HpLv = 1;
  stray.AtkLv = 1;
  user->AddSkillProperity(SkillData::HP, stray, config);
  user->AddSkillProperity(SkillData::ATK, stray, config);
  // The level stays at 1 because the row is looked up before anything is raised; otherwise level
  // and stat would drift apart.
  EXPECT_EQ(stray.HpLv, 1);
  EXPECT_EQ(stray.AtkLv, 1);
  EXPECT_EQ(stray.MaxHp, 0);
}

TEST_F(ProfileTest, RoundEndFoldsTheRoundIntoTheCounters) {
  user->Load(config, store);
  LocalGameData& d = user->localData;
  // The lifetime record of 3 and the task record of 1 lie on either side of this round's 2 kills,
  // so just the task record may move.
  d.KillMaxOneRound = 3;
  d.MaxKillCountInHistory = 3;
  d.TaskData.KillMaxOneRound = 1;
  d.TaskData.BulletUseList = {1};
  d.TaskData.BulletUseCount = 1;
  TempTankData& p = user->playerData;
  p.Kill = 2;
  p.TotalPlayTime = 99.9f;
  p.ShotCount = 40;
  p.RelifeCount = 1;
  p.LevelUpTimes = 6;
  p.BulletID = 7;
  p.ID = 5;
  user->roundRounceMoeny = 63;
  user->IsTryTankPlay = true;

  user->CheckGameData();
  EXPECT_EQ(user->playTimesToday, 1);
  EXPECT_EQ(d.PlayTimes, 1);
  EXPECT_EQ(d.TaskData.PlayTimes, 1);
  EXPECT_EQ(d.KillMaxOneRound, 3);
  EXPECT_EQ(d.MaxKillCountInHistory, 3);
  EXPECT_EQ(d.TaskData.KillMaxOneRound, 2);
  EXPECT_EQ(d.KillTotal, 2);
  EXPECT_EQ(d.TaskData.KillTotal, 2);
  // The fraction of a second is cut off before adding.
  EXPECT_EQ(d.PlayTime, 99);
  EXPECT_EQ(d.TaskData.PlayTime, 99);
  EXPECT_EQ(d.TaskData.EarnCoin, 63);
  EXPECT_EQ(d.ShotCount, 40);
  EXPECT_EQ(d.TaskData.ShotCount, 40);
  EXPECT_EQ(d.RelifeTimes, 1);
  EXPECT_EQ(d.TaskData.RelifeTimes, 1);
  EXPECT_EQ(d.TaskData.LevelUpTimes, 6);
  // The shell is appended once and the count follows the length of the list.
  EXPECT_EQ(d.TaskData.BulletUseList, (std::vector<int>{1, 7}));
  EXPECT_EQ(d.TaskData.BulletUseCount, 2);
  EXPECT_EQ(d.TaskData.TryTankList, std::vector<int>{5});
  EXPECT_EQ(d.TaskData.TryTankCount, 1);

  // A second round with more kills, the same shell and an owned tank: only a tried tank is
  // listed.
  p.Kill = 5;
  p.ID = 1;
  user->IsTryTankPlay = false;
  // CheckGameData does not clear the round, so the unchanged fields are added again by this call.
  // It must run once for each finished round.
  user->CheckGameData();
  EXPECT_EQ(user->playTimesToday, 2);
  EXPECT_EQ(d.KillMaxOneRound, 5);
  EXPECT_EQ(d.MaxKillCountInHistory, 5);
  EXPECT_EQ(d.KillTotal, 7);
  EXPECT_EQ(d.TaskData.BulletUseList, (std::vector<int>{1, 7}));
  EXPECT_EQ(d.TaskData.TryTankList, std::vector<int>{5});
  EXPECT_EQ(d.TaskData.TryTankCount, 1);
  // 99 + 99: each round is truncated on its own, where truncating the sum of 199.8 would give 199.
  EXPECT_EQ(d.PlayTime, 198);
}

TEST_F(ProfileTest, TryObjectIsARandomUnownedShellButNeverTheLastOfSeveral) {
  user->TryList.clear();
  EXPECT_FALSE(user->GetTryObject());
  user->TryList = {"b_9"};
  EXPECT_EQ(user->GetTryObject(), "b_9");
  // With several entries the last is left out of the draw; a single entry is returned, since there
  // is no other choice.
  user->TryList = {"b_2", "b_7", "b_22"};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(*user->GetTryObject());
  EXPECT_EQ(seen, (std::set<std::string>{"b_2", "b_7"}));
}

TEST(ProfileTempTankData, DangerAtThirtyPercentOrLess) {
  struct Case {
    int hp;
    int maxHp;
    bool danger;
  };
  // The limit is inclusive: 30 of 100 is danger, 31 is not. 1 of 3 is 33 %, so a small maximum can
  // go from no danger to destroyed in one point.
  const Case cases[] = {{3, 10, true}, {31, 100, false},  {30, 100, true},
                        {0, 50, true}, {100, 100, false}, {1, 3, false}};
  for (const auto& c : cases) {
    TempTankData t;
    t.Hp = c.hp;
    t.MaxHp = c.maxHp;
    EXPECT_EQ(t.IsDanger(), c.danger) << c.hp << "/" << c.maxHp;
  }
}

TEST(ProfileTempBulletData, CreationValues) {
  TempBulletData b;
  EXPECT_EQ(b.MoveSpeed, 10);
  EXPECT_EQ(b.MoveTime, 1);
  EXPECT_EQ(b.ExplodeRadian, -1);
  EXPECT_EQ(b.Hurt, 0);
}

}  // namespace
}  // namespace profile_test
