/*
 * Checks tasks, the reward bar of a task set, the bonus box and achievements. A task is stored as
 * text holding its id, step and done flag, and its progress is read from the counters in TaskData;
 * a claim compares the two, pays and rewrites the text. Achievements work alike but use lifetime
 * counters and a list of steps. Opening the box deals a new set and clears the task counters,
 * while the lifetime ones run on. Random deals and draws are judged by their frequencies.
 */
#include <algorithm>
#include <set>

#include "profile_fixture.h"

namespace profile_test {
namespace {

TEST(ProfileTaskThresholds, StepsAtOneThirdTwoThirdsAndAllOfTheTarget) {
  struct Case {
    int total;
    int step0;
    int step1;
    int step2;
  };
  // The threshold is total x (step + 1) / 3 rounded down: 7 gives 2, 4 and 7. With a target of 1
  // the first two are 0 and so are met without any progress.
  const Case cases[] = {{10, 3, 6, 10},     {3, 1, 2, 3},         {1, 0, 0, 1}, {30, 10, 20, 30},
                        {100, 33, 66, 100}, {900, 300, 600, 900}, {7, 2, 4, 7}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(UserData::TaskStepThreshold(0, c.total), c.step0) << c.total;
    EXPECT_EQ(UserData::TaskStepThreshold(1, c.total), c.step1) << c.total;
    EXPECT_EQ(UserData::TaskStepThreshold(2, c.total), c.step2) << c.total;
  }
}

TEST(ProfileTaskText, EntriesAndBarRoundTrip) {
  auto entry = UserData::ParseTaskEntry("104_2_1");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->uid, 104);
  EXPECT_EQ(entry->step, 2);
  EXPECT_EQ(entry->done, 1);
  EXPECT_EQ(UserData::FormatTaskEntry(*entry), "104_2_1");
  // Exactly three numbers are accepted; fewer, more or a non-number give an empty result, not a
  // partly filled entry.
  for (const char* bad : {"", "104", "104_1", "a_0_0", "1_2_3_4"}) {
    EXPECT_FALSE(UserData::ParseTaskEntry(bad)) << bad;
  }

  UserData::TaskBar bar = UserData::ParseTaskBar("0.4_0.6_2_9");
  EXPECT_FLOAT_EQ(bar.start, 0.4f);
  EXPECT_FLOAT_EQ(bar.target, 0.6f);
  EXPECT_EQ(bar.rewardStep, 2);
  EXPECT_EQ(bar.fourth, 9);
  // The bar is saved as text and compared as text, so 0.4 must not come back as 0.400000006.
  EXPECT_EQ(UserData::FormatTaskBar(bar), "0.4_0.6_2_9");
  EXPECT_EQ(UserData::FormatTaskBar(UserData::ParseTaskBar("0_0_0_0")), "0_0_0_0");
  EXPECT_EQ(UserData::FormatTaskBar({1.0f, 1.0f, 5, 0}), "1_1_5_0");
}

TEST_F(ProfileTest, ResetTaskDealsFiveDistinctTasksAndClearsTheCounters) {
  user->Load(config, store);
  TaskData& task = user->localData.TaskData;
  // The record is filled with leftovers first, so that a field the reset forgets shows up in the
  // comparison at the end.
  task.KillTotal = 9;
  task.PlayTimes = 4;
  task.EarnCoin = 50;
  task.TryTankList = {2};
  task.TryTankCount = 1;
  task.BulletUseList = {1, 7};
  task.BulletUseCount = 2;
  task.TotalTaskStr = "1_1_5_0";

  std::set<std::vector<std::string>> sets;
  for (int deal = 0; deal < 20; ++deal) {
    user->ResetTask();
    ASSERT_EQ(task.CurrentTaskUIDList.size(), 5u);
    std::set<std::string> distinct(task.CurrentTaskUIDList.begin(), task.CurrentTaskUIDList.end());
    EXPECT_EQ(distinct.size(), 5u);
    for (const auto& entry : task.CurrentTaskUIDList) {
      // Step 0 and not done, whatever the id in front.
      EXPECT_EQ(entry.substr(entry.size() - 4), "_0_0") << entry;
    }
    sets.insert(task.CurrentTaskUIDList);
  }
  // With six tasks in the pool there are 720 orders, so 20 equal deals would mean no shuffle.
  EXPECT_GT(sets.size(), 1u) << "the pool is shuffled";
  EXPECT_EQ(task.TotalTaskStr, "0_0_0_0");
  // A fresh record with just the dealt list and the bar text copied in: comparing whole records
  // checks the remaining counters without naming them.
  TaskData cleared;
  cleared.CurrentTaskUIDList = task.CurrentTaskUIDList;
  cleared.TotalTaskStr = "0_0_0_0";
  EXPECT_EQ(task, cleared);
}

TEST_F(ProfileTest, TaskStepsAreClaimedAtTheirThresholdsAndPayTheirRewards) {
  user->Load(config, store);
  // A reference to the stored list, so the text rewritten by ClaimTaskStep is seen through it.
  auto& list = user->localData.TaskData.CurrentTaskUIDList;
  list = {"101_0_0"};  // KillTotal, target 10, rewards m_10, m_20, d_1
  TaskData& task = user->localData.TaskData;

  struct Step {
    int kills;
    bool claimable;
    const char* paid;
    const char* entryAfter;
  };
  // The target of 10 puts the steps at 3, 6 and 10 kills. The third claim keeps step 2 and sets
  // the done flag instead, so 101_2_0 becomes 101_2_1, and 50 kills then claim nothing more.
  const Step steps[] = {{2, false, nullptr, "101_0_0"}, {3, true, "m_10", "101_1_0"},
                        {5, false, nullptr, "101_1_0"}, {6, true, "m_20", "101_2_0"},
                        {9, false, nullptr, "101_2_0"}, {10, true, "d_1", "101_2_1"},
                        {50, false, nullptr, "101_2_1"}};
  int money = user->localData.Money;
  int diamonds = user->localData.Diamonds;
  for (const auto& s : steps) {
    task.KillTotal = s.kills;
    EXPECT_EQ(user->IsTaskClaimable(config, list[0]), s.claimable) << s.kills;
    EXPECT_EQ(user->CheckTaskNeedGain(config), s.claimable) << s.kills;
    // Called even when nothing is claimable, to show that a refused claim leaves the entry as it
    // was.
    auto paid = user->ClaimTaskStep(config, 0);
    EXPECT_EQ(paid.has_value(), s.paid != nullptr) << s.kills;
    if (paid) {
      EXPECT_EQ(*paid, s.paid);
    }
    EXPECT_EQ(list[0], s.entryAfter) << s.kills;
  }
  // 10 + 20 coins and 1 diamond: each step was paid once.
  EXPECT_EQ(user->localData.Money, money + 30);
  EXPECT_EQ(user->localData.Diamonds, diamonds + 1);
  EXPECT_FALSE(user->ClaimTaskStep(config, 5));  // no such entry
}

TEST_F(ProfileTest, TheSetBarPaysFourRewardsThenOffersTheBonusBox) {
  user->Load(config, store);
  UserData::TaskBar bar = UserData::ParseTaskBar(user->localData.TaskData.TotalTaskStr);
  struct Claim {
    const char* paid;
    int money;
    int diamonds;
    const char* stored;
  };
  // Each finished task moves the bar by 0.2 and the reward step by one. Four steps pay; the fifth
  // pays nothing and leaves the bar full, which opens the bonus box. Money starts at 1000, so the
  // first row ends at 1100.
  const Claim claims[] = {{"m_100", 1100, 0, "0.2_0.2_1_0"},
                          {"m_200", 1300, 0, "0.4_0.4_2_0"},
                          {"d_5", 1300, 5, "0.6_0.6_3_0"},
                          {"d_10", 1300, 15, "0.8_0.8_4_0"},
                          {nullptr, 1300, 15, "1_1_5_0"}};
  for (const auto& c : claims) {
    // Tested before each raise, so the box must stay shut through all four paid steps.
    EXPECT_FALSE(UserData::IsBonusBoxAvailable(bar));
    UserData::RaiseTaskBar(bar);
    // The screen moves the bar, then settles the step; a restart reads the text back.
    auto paid = user->FinishTaskBarStep(config, bar);
    EXPECT_EQ(paid.has_value(), c.paid != nullptr);
    if (paid) {
      EXPECT_EQ(*paid, c.paid);
    }
    EXPECT_EQ(user->localData.Money, c.money);
    EXPECT_EQ(user->localData.Diamonds, c.diamonds);
    EXPECT_EQ(user->localData.TaskData.TotalTaskStr, c.stored);
    // Going on from the stored text proves that it holds all the next step needs, with no rounding
    // error building up.
    bar = UserData::ParseTaskBar(user->localData.TaskData.TotalTaskStr);
  }
  EXPECT_TRUE(UserData::IsBonusBoxAvailable(bar));
}

TEST_F(ProfileTest, TheBonusBoxPaysCoinsOrDiamondsAndDealsANewSet) {
  user->Load(config, store);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    // A completely claimed set with a full bar and a used counter, so the reset after opening can
    // be told from the state before.
    user->localData.TaskData.CurrentTaskUIDList = {"101_2_1", "102_2_1", "103_2_1", "104_2_1",
                                                   "105_2_1"};
    user->localData.TaskData.TotalTaskStr = "1_1_5_0";
    user->localData.TaskData.KillTotal = 10;
    int money = user->localData.Money;
    int diamonds = user->localData.Diamonds;
    std::string reward = user->OpenBonusBox();
    seen.insert(reward);
    if (reward == "m_1000") {
      EXPECT_EQ(user->localData.Money, money + 1000);
      EXPECT_EQ(user->localData.Diamonds, diamonds);
    } else {
      ASSERT_EQ(reward, "d_30");
      EXPECT_EQ(user->localData.Money, money);
      EXPECT_EQ(user->localData.Diamonds, diamonds + 30);
    }
    // Opening empties the bar, so a second box needs a new set of tasks.
    EXPECT_EQ(user->localData.TaskData.TotalTaskStr, "0_0_0_0");
    EXPECT_EQ(user->localData.TaskData.KillTotal, 0);
    for (const auto& entry : user->localData.TaskData.CurrentTaskUIDList) {
      EXPECT_EQ(entry.substr(entry.size() - 4), "_0_0");
    }
  }
  EXPECT_EQ(seen, (std::set<std::string>{"m_1000", "d_30"}));
}

// The box draws a whole number from 0 to 9 and pays coins above 4: an even split. A draw from 0
// to 8, or a test of "4 or more", moves the split to 44 % or 60 %.
TEST_F(ProfileTest, TheBonusBoxPaysCoinsHalfTheTime) {
  // With 4000 draws the standard deviation of the share is about 0.008. The tolerance of 0.03
  // leaves room for chance yet excludes both 0.44 and 0.60.
  constexpr int kDraws = 4000;
  int coins = 0;
  for (int i = 0; i < kDraws; ++i) {
    if (user->OpenBonusBox() == "m_1000") ++coins;
  }
  EXPECT_NEAR(static_cast<double>(coins) / kDraws, 0.5, 0.03) << coins;
}

// Dealing shuffles the pool with a swap of element i and a random element from i to the end, so
// every task is equally likely at every place of the pool (1/6 each here); a shuffle that never
// leaves an element in place, or never moves the last one, is far off.
TEST_F(ProfileTest, DealingShufflesEveryTaskToEveryPlace) {
  const std::vector<int> original = user->TaskUIDPool;
  const std::size_t n = original.size();
  // The 1/6 expected below holds for six tasks only, so a changed fixture has to stop the test
  // here.
  ASSERT_EQ(n, 6u);
  constexpr int kDeals = 6000;
  std::vector<std::vector<int>> counts(n, std::vector<int>(n, 0));  // [original index][place]
  for (int deal = 0; deal < kDeals; ++deal) {
    // ResetTask shuffles the pool in place. Without this restore the shuffles would pile up and
    // even a biased one would look uniform after a while.
    user->TaskUIDPool = original;
    user->ResetTask();
    for (std::size_t place = 0; place < n; ++place) {
      auto it = std::find(original.begin(), original.end(), user->TaskUIDPool[place]);
      ASSERT_NE(it, original.end());
      ++counts[static_cast<std::size_t>(it - original.begin())][place];
    }
    // The set is the first five of the shuffled pool.
    for (std::size_t place = 0; place < 5; ++place) {
      EXPECT_EQ(user->localData.TaskData.CurrentTaskUIDList[place],
                std::to_string(user->TaskUIDPool[place]) + "_0_0");
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t place = 0; place < n; ++place) {
      // The standard deviation of each share is about 0.005 at 6000 deals, so 0.025 is about five
      // of them; that matters with 36 shares tested at once.
      EXPECT_NEAR(static_cast<double>(counts[i][place]) / kDeals, 1.0 / 6.0, 0.025)
          << "task " << original[i] << " at place " << place;
    }
  }
}

TEST_F(ProfileTest, AchievementsAdvanceStepByStep) {
  user->Load(config, store);
  user->localData.KillTotal = 60;  // achievement 201: 10, 50, 100 kills
  EXPECT_EQ(user->GetAchiveStep(201), 0);
  EXPECT_TRUE(user->IsAchiveClaimable(config, 201));
  // 60 kills cover the targets 10 and 50, so two claims succeed in a row without further play. The
  // third needs 100.
  EXPECT_EQ(user->ClaimAchiveStep(config, 201), "m_100");
  EXPECT_EQ(user->ClaimAchiveStep(config, 201), "m_200");
  EXPECT_EQ(user->GetAchiveStep(201), 2);
  EXPECT_FALSE(user->IsAchiveClaimable(config, 201));
  EXPECT_FALSE(user->ClaimAchiveStep(config, 201));
  user->localData.KillTotal = 100;
  EXPECT_EQ(user->ClaimAchiveStep(config, 201), "d_50");
  EXPECT_EQ(user->GetAchiveStep(201), 3);
  // Past the last step no target is left, so however high the counter goes nothing can be claimed.
  user->localData.KillTotal = 100000;
  EXPECT_FALSE(user->IsAchiveClaimable(config, 201)) << "all steps claimed";
  EXPECT_EQ(user->localData.Money, 1300);
  EXPECT_EQ(user->localData.Diamonds, 50);
}

TEST_F(ProfileTest, AchievementCountersAreFoundByName) {
  user->Load(config, store);
  // 202 counts PlayTimes; 203 names no field and counts 0 against target 1; 204 names a text
  // field (not a counter) against target 0, so it is claimable at once.
  EXPECT_FALSE(user->IsAchiveClaimable(config, 202));
  EXPECT_FALSE(user->IsAchiveClaimable(config, 203));
  // The text field reads as 0 and 0 reaches a target of 0. An unknown name is therefore no error,
  // it simply counts as no progress.
  EXPECT_TRUE(user->IsAchiveClaimable(config, 204));
  EXPECT_EQ(user->GetAchiveCounter("NoSuchCounter"), 0);
  user->localData.PlayTimes = 1;
  EXPECT_TRUE(user->IsAchiveClaimable(config, 202));
  EXPECT_EQ(user->GetAchiveCounter("PlayTimes"), 1);

  // Pairs are created on first look-up, in that order, and only existing pairs can be set.
  user->SetAchiveStep(999, 4);
  // Asking whether an achievement is claimable already creates its pair, even if the answer is no.
  // 202 was asked twice and has one pair; 999 was only set, not looked up, and gets none.
  std::vector<int> keys;
  for (const auto& pair : user->localData.AchiveStepList) keys.push_back(pair.key);
  EXPECT_EQ(keys, (std::vector<int>{202, 203, 204}));
}

TEST_F(ProfileTest, TaskOrAchievementMarker) {
  user->Load(config, store);
  // Without achievement rows the listed id cannot be claimed, so the marker depends on the task
  // alone.
  config.AchieveDataDict = {};
  // The pool is cut to 201 because 204 is claimable from the start and would keep the marker on.
  user->AchiveUIDPool = {201};
  user->localData.TaskData.CurrentTaskUIDList = {"102_0_0"};
  EXPECT_FALSE(user->CheckTaskOrAchiveNeedGain(config));
  user->localData.TaskData.PlayTimes = 1;
  EXPECT_TRUE(user->CheckTaskNeedGain(config));
  EXPECT_TRUE(user->CheckTaskOrAchiveNeedGain(config));

  // No task to claim, but an achievement: the marker still shows.
  user->localData.TaskData.PlayTimes = 0;
  config = MakeConfig();
  // Written to the lifetime counter, not the one in TaskData, so it advances the achievement and
  // no task.
  user->localData.KillTotal = 10;  // achievement 201, first step at 10 kills
  EXPECT_FALSE(user->CheckTaskNeedGain(config));
  EXPECT_TRUE(user->CheckAchiveNeedGain(config));
  EXPECT_TRUE(user->CheckTaskOrAchiveNeedGain(config));
}

TEST_F(ProfileTest, RewardTextsPayCoinsOrDiamonds) {
  struct Case {
    const char* reward;
    bool paid;
    int money;
    int diamonds;
  };
  // A reward is one letter, an underscore and a number. Shell texts such as b_22 are refused here,
  // although TakeSignInReward accepts them.
  const Case cases[] = {{"m_100", true, 100, 0}, {"d_30", true, 0, 30}, {"x_5", false, 0, 0},
                        {"m_", false, 0, 0},     {"m100", false, 0, 0}, {"b_22", false, 0, 0}};
  for (const auto& c : cases) {
    user->localData.Money = 0;
    user->localData.Diamonds = 0;
    EXPECT_EQ(user->AddReward(c.reward), c.paid) << c.reward;
    EXPECT_EQ(user->localData.Money, c.money) << c.reward;
    EXPECT_EQ(user->localData.Diamonds, c.diamonds) << c.reward;
  }
}

TEST_F(ProfileTest, UnlockCountsFollowTheLists) {
  user->Load(config, store);
  user->BuyTank(2);
  user->UnlockAvartars(7);
  // The counts are read after this call, which takes them from the lists: the starting tank and
  // the bought one make 2, the starting shell makes 1.
  user->RefreshUnlockCounts();
  EXPECT_EQ(user->localData.UnlockAvartarCount, 3);
  EXPECT_EQ(user->localData.UnlockTankCount, 2);
  EXPECT_EQ(user->localData.UnlockBulletCount, 1);
}

}  // namespace
}  // namespace profile_test
