/*
 * Checks the daily sign-in: how the stored date is judged, when the streak survives a start, and
 * what taking a reward changes. The date and the streak count lie in the store under their own
 * keys, apart from the saved profile text. Load decides whether the streak continues,
 * CheckLastLogIn compares the stored date with the clock, and TakeSignInReward pays, raises the
 * count and stores today. The clock is fixed, so tests move from day to day by setting it.
 */
#include "profile_fixture.h"

namespace profile_test {
namespace {

TEST_F(ProfileTest, LastSignInIsTodayYesterdayOrOtherwise) {
  user->Load(config, store);
  // The result is 0 for today, 1 for yesterday and -1 for the rest, including a date in the
  // future. Text that is not exactly eight digits or names no real day, such as 30 February, also
  // gives -1 instead of an error.
  struct Case {
    const char* stored;  // null: key absent
    int expected;
  };
  // The clock stands at 2026-12-22 12:00.
  const Case cases[] = {
      {nullptr, -1},    {"", -1},         {"20261222", 0},    {"20261221", 1},   {"20261220", -1},
      {"20261223", -1}, {"20251222", -1}, {"2026-12-22", -1}, {"2026122", -1},   {"202612222", -1},
      {"2026122a", -1}, {"20261322", -1}, {"20260230", -1},   {" 20261222", -1},
  };
  for (const auto& c : cases) {
    // An absent key and an empty text are separate states of the store, so both are tried.
    if (c.stored == nullptr) {
      store.DeleteKey(UserData::LAST_LOGIN_KEY);
    } else {
      store.SetString(UserData::LAST_LOGIN_KEY, c.stored);
    }
    EXPECT_EQ(user->CheckLastLogIn(), c.expected) << (c.stored ? c.stored : "absent");
  }
}

TEST_F(ProfileTest, YesterdayCountsAcrossMonthAndYearEnds) {
  user->Load(config, store);
  store.SetString(UserData::LAST_LOGIN_KEY, "20261231");
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + 10 * kDay));  // 2027-01-01
  // Subtracting the texts as numbers would give 20270101 - 20261231 = 8870, so the comparison has
  // to go through real calendar days.
  EXPECT_EQ(user->CheckLastLogIn(), 1);
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + 9 * kDay + 11 * 3600));  // 23:00 on 31st
  // Eleven hours later on the same day is still today: the time of day plays no part.
  EXPECT_EQ(user->CheckLastLogIn(), 0);
}

// Sign-in days are days of the player's local calendar, not of UTC.
TEST_F(ProfileTest, SignInDaysFollowTheLocalCalendar) {
  user->Load(config, store);
  struct Case {
    // POSIX counts hours west of Greenwich as positive, so EST5 is five hours behind UTC and JST-9
    // nine hours ahead.
    const char* tz;      // POSIX zone text, so no zone database is needed
    std::int64_t now;    // seconds since 1970-01-01 UTC
    const char* stored;  // last sign-in
    int expected;        // CheckLastLogIn
    const char* saved;   // what SaveLastLogin stores now
  };
  // kNoon is 2026-12-22 12:00 UTC.
  const Case cases[] = {
      // 2026-12-23 02:00 UTC is 21:00 on the 22nd in New York.
      {"EST5", kNoon + 14 * 3600, "20261222", 0, "20261222"},
      {"EST5", kNoon + 14 * 3600, "20261221", 1, "20261222"},
      // 2026-12-21 23:00 UTC is 08:00 on the 22nd in Tokyo.
      {"JST-9", kNoon - 13 * 3600, "20261222", 0, "20261222"},
      {"JST-9", kNoon - 13 * 3600, "20261221", 1, "20261222"},
      {"JST-9", kNoon - 13 * 3600, "20261220", -1, "20261222"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + c.stored);
    setenv("TZ", c.tz, 1);
    // The C library takes up a changed TZ for certain only after tzset.
    tzset();
    engine::Clock::SetFixedTime(static_cast<double>(c.now));
    store.SetString(UserData::LAST_LOGIN_KEY, c.stored);
    EXPECT_EQ(user->CheckLastLogIn(), c.expected);
    // Saving overwrites the stored day, so the check has to come before it.
    user->SaveLastLogin();
    EXPECT_EQ(store.GetString(UserData::LAST_LOGIN_KEY), c.saved);
  }
}

TEST_F(ProfileTest, StartKeepsOrRestartsTheStreak) {
  struct Case {
    const char* lastSignIn;
    int count;
    int expected;
  };
  // A count lives on if the last sign-in was today or yesterday. A missed day, unreadable text, or
  // a full week of 7 followed by a new day sets it to 0.
  const Case cases[] = {
      {"20261221", 3, 3}, {"20261222", 6, 6}, {"20261220", 3, 0},
      {"20261221", 7, 0}, {"", 2, 0},         {"garbage", 4, 0},
  };
  for (const auto& c : cases) {
    store.DeleteAll();
    store.SetString(UserData::LAST_LOGIN_KEY, c.lastSignIn);
    store.SetInt(UserData::CONSECUTIVE_LOGIN_KEY, c.count);
    // A new profile for each row, because the streak is settled in Load; the pools are filled
    // first, as a first start deals tasks from them.
    UserData profile;
    profile.nameid = "test.profile";
    FillPools(profile);
    profile.Load(config, store);
    EXPECT_EQ(profile.GetConsecutiveLogInNum(), c.expected) << c.lastSignIn << " " << c.count;
  }
}

TEST_F(ProfileTest, SevenDayRewardsSwapOwnedShellAndTank) {
  user->Load(config, store);
  EXPECT_EQ(user->GetSignInRewards(), (std::vector<std::string>{"m_1000", "d_200", "m_3000", "b_22",
                                                                "t_4", "m_10000", "d_2000"}));
  user->BuyBullet(22);
  user->BuyTank(4);
  // Only days 4 and 5 change: an owned shell becomes 5000 coins and an owned tank 600 diamonds, so
  // no day pays something the player already has.
  EXPECT_EQ(user->GetSignInRewards(),
            (std::vector<std::string>{"m_1000", "d_200", "m_3000", "m_5000", "d_600", "m_10000",
                                      "d_2000"}));
}

TEST_F(ProfileTest, TakingADayPaysAdvancesTheStreakAndSaves) {
  user->Load(config, store);
  store.SetString(UserData::LAST_LOGIN_KEY, "20261221");
  store.SetInt(UserData::CONSECUTIVE_LOGIN_KEY, 3);
  ASSERT_EQ(user->CheckLastLogIn(), 1);

  auto rewards = user->GetSignInRewards();
  ASSERT_EQ(rewards[3], "b_22");
  // The streak count is also the index of the next reward: three days taken means entry 3, the
  // fourth day.
  ASSERT_TRUE(
      user->TakeSignInReward(rewards[static_cast<std::size_t>(user->GetConsecutiveLogInNum())]));
  EXPECT_TRUE(user->HasOwnBullet(22));
  // A shell won here is equipped at once, not just added to the owned ones.
  EXPECT_EQ(user->playerData.BulletID, 22);
  EXPECT_EQ(user->GetConsecutiveLogInNum(), 4);
  EXPECT_EQ(store.GetString(UserData::LAST_LOGIN_KEY), "20261222");
  EXPECT_EQ(user->CheckLastLogIn(), 0);
  // Taking a reward saves the profile itself, so the prize and the advanced streak cannot be
  // parted by a restart.
  EXPECT_EQ(store.GetString("test.profile"), user->SaveText());

  // Day 5 the next day: the tank.
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + kDay));
  ASSERT_TRUE(user->TakeSignInReward(user->GetSignInRewards()[4]));
  EXPECT_TRUE(user->HasOwnTank(4));
  EXPECT_EQ(user->playerData.ID, 4);
  EXPECT_EQ(user->GetConsecutiveLogInNum(), 5);

  int money = user->localData.Money;
  int diamonds = user->localData.Diamonds;
  // Two more rewards are accepted on the same day: TakeSignInReward does not look at the date, so
  // the caller has to ask CheckLastLogIn first.
  ASSERT_TRUE(user->TakeSignInReward("m_10000"));
  ASSERT_TRUE(user->TakeSignInReward("d_2000"));
  EXPECT_EQ(user->localData.Money, money + 10000);
  EXPECT_EQ(user->localData.Diamonds, diamonds + 2000);
  EXPECT_EQ(user->GetConsecutiveLogInNum(), 7);

  // An unknown letter or a missing number pays nothing and leaves the streak where it was.
  EXPECT_FALSE(user->TakeSignInReward("q_1"));
  EXPECT_FALSE(user->TakeSignInReward("b_"));
  EXPECT_EQ(user->GetConsecutiveLogInNum(), 7);

  // After a full cycle the next start begins again at day 1.
  user->Save();
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + 2 * kDay));
  auto next = Restart();
  EXPECT_EQ(next->GetConsecutiveLogInNum(), 0);
}

}  // namespace
}  // namespace profile_test
