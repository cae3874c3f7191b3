/*
 * Tests what a profile owns and how it grows: granted tanks and shells, timed tank upgrades, the
 * check for an affordable shell, and avatars. An upgrade is paid and given its end time by
 * StartTankUpgrade, and TankItemLevelUpSilence or the next load completes it once the clock has
 * reached that time. Completion moves the price drawn earlier into place and draws new values. The
 * tests pass time by setting the clock, never by waiting.
 */
#include <algorithm>

#include "profile_fixture.h"

namespace profile_test {
namespace {

using Json = nlohmann::ordered_json;

// Both bounds are inclusive and belong to the value drawn at this level.
struct DrawRange {
  int level;
  int low;
  int high;
};

TEST_F(ProfileTest, UpgradePricesAreDrawnFromEightyToOneHundredPercent) {
  // The high bound is the level times a rate that steps up: 100 through level 4, 200 from 5 to 15,
  // 300 from 16 to 24 and 400 at 25. The low bound is 80 percent of it, for example 16 x 300 =
  // 4800 and 3840.
  const DrawRange cases[] = {{1, 80, 100},     {2, 160, 200},    {4, 320, 400},
                             {5, 800, 1000},   {15, 2400, 3000}, {16, 3840, 4800},
                             {24, 5760, 7200}, {25, 8000, 10000}};
  for (const auto& c : cases) {
    // Starting from the opposite extremes makes the first draw replace both values.
    int seenLow = INT32_MAX;
    int seenHigh = INT32_MIN;
    for (int i = 0; i < 3000; ++i) {
      int price = user->GetNextTankLevelPrice(c.level);
      seenLow = std::min(seenLow, price);
      seenHigh = std::max(seenHigh, price);
    }
    EXPECT_GE(seenLow, c.low) << "level " << c.level;
    EXPECT_LE(seenHigh, c.high) << "level " << c.level;
    // The whole range is used, not one end of it.
    EXPECT_LE(seenLow, c.low + (c.high - c.low) / 10) << "level " << c.level;
    // For level 16 the range is 960 wide, so the draws must reach down to 3936 and up to 4704.
    EXPECT_GE(seenHigh, c.high - (c.high - c.low) / 10) << "level " << c.level;
  }
}

TEST_F(ProfileTest, UpgradeTimesAreDrawnFromEightyToOneHundredPercent) {
  // From level 2 on, the high bound is 120 seconds for each level above the first: level 10 gives
  // 9 x 120 = 1080, and 80 percent of that is 864. Levels 0 and 1 share a short time of 5 to 6
  // seconds.
  const DrawRange cases[] = {{0, 5, 6}, {1, 5, 6}, {2, 96, 120}, {10, 864, 1080}, {25, 2304, 2880}};
  for (const auto& c : cases) {
    int seenLow = INT32_MAX;
    int seenHigh = INT32_MIN;
    for (int i = 0; i < 3000; ++i) {
      int seconds = user->GetNextTankLevelTime(c.level);
      seenLow = std::min(seenLow, seconds);
      seenHigh = std::max(seenHigh, seconds);
    }
    EXPECT_GE(seenLow, c.low) << "level " << c.level;
    EXPECT_LE(seenHigh, c.high) << "level " << c.level;
    // For the range 5 to 6 the integer division makes the margin 0, so both values must turn up.
    EXPECT_LE(seenLow, c.low + (c.high - c.low) / 10) << "level " << c.level;
    EXPECT_GE(seenHigh, c.high - (c.high - c.low) / 10) << "level " << c.level;
  }
}

TEST_F(ProfileTest, GrantingIsFreeAndHappensOnce) {
  user->Load(config, store);
  int money = user->localData.Money;
  user->BuyTank(4);
  // This is a copy, so the comparison below would notice a second grant that changed the stored
  // tank.
  TankItemData first = *user->GetTankItemDataByUID(4);
  user->BuyTank(4);
  EXPECT_EQ(std::count_if(user->localData.OwnTankList.begin(), user->localData.OwnTankList.end(),
                          [](const TankItemData& t) { return t.UID == 4; }),
            1);
  EXPECT_EQ(*user->GetTankItemDataByUID(4), first);
  EXPECT_EQ(first.StartTime, 0);
  EXPECT_EQ(first.EndTime, 0);
  EXPECT_EQ(first.LeftSeconds, 0);
  EXPECT_EQ(user->localData.Money, money);
  EXPECT_EQ(user->GetIndexByUID(4), 1);
  // An index of 0 is also the answer for a tank that is not owned, so it proves nothing about
  // ownership. The null pointer in the next check does.
  EXPECT_EQ(user->GetIndexByUID(6), 0);
  EXPECT_EQ(user->GetTankItemDataByUID(6), nullptr);

  // An unowned shell may stand on the try list under "b_" and its number; owning it takes it off.
  ASSERT_NE(std::find(user->TryList.begin(), user->TryList.end(), "b_7"), user->TryList.end());
  user->BuyBullet(7);
  user->BuyBullet(7);
  EXPECT_TRUE(user->HasOwnBullet(7));
  EXPECT_EQ(user->localData.OwnBulletList.size(), 2u);
  EXPECT_EQ(std::find(user->TryList.begin(), user->TryList.end(), "b_7"), user->TryList.end());
}

TEST_F(ProfileTest, AnUpgradeRunsAndCompletesWithThePricesDrawnEarlier) {
  user->Load(config, store);
  TankItemData& tank = *user->GetTankItemDataByUID(1);
  // These are copied now because completing the upgrade overwrites all three. Price is paid for
  // this upgrade, and TempPrice is already fixed for the one after it.
  int price = tank.Price;
  int nextPrice = tank.TempPrice;
  int seconds = tank.TotalSeconds;

  ASSERT_TRUE(user->CanStartTankUpgrade(tank));
  ASSERT_TRUE(user->StartTankUpgrade(tank));
  EXPECT_EQ(user->localData.Money, 1000 - price);
  EXPECT_FALSE(tank.IsUpgradeComplete);
  EXPECT_EQ(tank.StartTime, kNoon);
  EXPECT_EQ(tank.EndTime, kNoon + seconds);
  // A second purchase while it runs is refused and costs nothing.
  EXPECT_FALSE(user->StartTankUpgrade(tank));
  EXPECT_EQ(user->localData.Money, 1000 - price);

  // One second before the end nothing happens; at exactly EndTime the upgrade completes.
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + seconds - 1));
  user->TankItemLevelUpSilence();
  EXPECT_FALSE(tank.IsUpgradeComplete);
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + seconds));
  user->TankItemLevelUpSilence();
  EXPECT_TRUE(tank.IsUpgradeComplete);
  EXPECT_EQ(tank.Level, 2);
  EXPECT_EQ(tank.Price, nextPrice);
  EXPECT_GE(tank.TotalSeconds, 96);
  EXPECT_LE(tank.TotalSeconds, 120);
  EXPECT_GE(tank.TempPrice, 240);  // the upgrade from level 3: 300 x 1
  EXPECT_LE(tank.TempPrice, 300);
  EXPECT_EQ(user->localData.Money, 1000 - price);
}

TEST_F(ProfileTest, AnUpgradeThatEndedWhileClosedCompletesAtTheNextStart) {
  user->Load(config, store);
  user->localData.Money = 5000;
  TankItemData& tank = *user->GetTankItemDataByUID(1);
  ASSERT_TRUE(user->StartTankUpgrade(tank));
  int nextPrice = tank.TempPrice;
  // The second profile sees only what is in the store, so the running upgrade has to be saved
  // first.
  user->Save();

  engine::Clock::SetFixedTime(static_cast<double>(kNoon + kDay));
  auto second = Restart();
  const TankItemData& loaded = *second->GetTankItemDataByUID(1);
  EXPECT_TRUE(loaded.IsUpgradeComplete);
  EXPECT_EQ(loaded.Level, 2);
  EXPECT_EQ(loaded.Price, nextPrice);
  // Completing during the load costs nothing further, and the coins match what was left after the
  // start.
  EXPECT_EQ(second->localData.Money, user->localData.Money);
}

TEST_F(ProfileTest, ShorteningByAnAdvertisementCanFinishAtOnce) {
  user->Load(config, store);
  user->localData.Money = 100000;
  TankItemData& tank = *user->GetTankItemDataByUID(1);
  tank.Level = 2;
  tank.TotalSeconds = 120;
  ASSERT_TRUE(user->StartTankUpgrade(tank));
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + 100));  // 20 s left
  user->ShortenTankUpgrade(tank);
  // The cut is a flat 180 seconds with no lower limit, so here the end lands 60 seconds before the
  // start: 120 - 180 = -60.
  EXPECT_EQ(tank.EndTime, kNoon + 120 - 180);
  // Shortening only moves the end time; the level rises in this call.
  user->TankItemLevelUpSilence();
  EXPECT_EQ(tank.Level, 3);
  // Shortening an idle tank changes nothing.
  int end = tank.EndTime;
  user->ShortenTankUpgrade(tank);
  EXPECT_EQ(tank.EndTime, end);
}

TEST_F(ProfileTest, UpgradeNeedsIdleTankBelowLevel25AndEnoughCoins) {
  user->Load(config, store);
  // This is a copy, so the rows can change level, price and state without touching the owned tank.
  TankItemData tank = *user->GetTankItemDataByUID(1);
  tank.Price = 500;
  struct Case {
    int level;
    bool idle;
    int money;
    bool allowed;
  };
  // The rows sit on the limits: 500 coins are just enough and 499 are not, and level 25 is refused
  // however many coins there are.
  const Case cases[] = {{1, true, 500, true},
                        {24, true, 500, true},
                        {25, true, 1000000, false},
                        {1, true, 499, false},
                        {1, false, 1000, false}};
  for (const auto& c : cases) {
    tank.Level = c.level;
    tank.IsUpgradeComplete = c.idle;
    user->localData.Money = c.money;
    EXPECT_EQ(user->CanStartTankUpgrade(tank), c.allowed) << c.level << " " << c.money;
    EXPECT_EQ(user->StartTankUpgrade(tank), c.allowed);
    EXPECT_EQ(user->localData.Money, c.allowed ? c.money - 500 : c.money);
    tank.IsUpgradeComplete = true;
  }
}

TEST_F(ProfileTest, UnlockBulletCheckWeighsPriceCategoryOwnershipAndDebugMode) {
  user->Load(config, store);  // owns shell 1 (price 0, type "1")
  struct Case {
    int diamonds;
    std::optional<std::string> category;
    bool expected;
  };
  // The shop's unowned shells are 2 (50, type "2"), 7 (120, type "1") and 22 (500, type "3"). The
  // free shell 1 is owned and does not count, so 50 diamonds fail for type "1" but are enough when
  // any type will do.
  const Case cases[] = {
      {0, std::nullopt, false}, {49, std::nullopt, false}, {50, std::nullopt, true},
      {50, "1", false},         {120, "1", true},          {50, "2", true},
      {499, "3", false},        {500, "3", true},
  };
  for (const auto& c : cases) {
    user->localData.Diamonds = c.diamonds;
    EXPECT_EQ(user->CheckIfCanUnlockBullet(config, c.category), c.expected)
        << c.diamonds << " " << c.category.value_or("any");
  }
  user->localData.Diamonds = 100000;
  user->BuyBullet(2);
  user->BuyBullet(7);
  user->BuyBullet(22);
  // Every shell in the shop is now owned, so even 100000 diamonds leave nothing to unlock.
  EXPECT_FALSE(user->CheckIfCanUnlockBullet(config));
  // With only shell 1 owned again and plenty of diamonds, the answer below is false because of
  // debug mode alone.
  user->localData.OwnBulletList = {{1}};
  config.IsDebugMode = true;
  EXPECT_FALSE(user->CheckIfCanUnlockBullet(config));
}

TEST_F(ProfileTest, AvatarsUnlockAtTheirLevels) {
  const int expected[] = {1, 4, 7, 10, 14, 17, 20, 24};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(UserData::GetAvartarUnlockLevel(i), expected[i]) << i;

  struct Case {
    int level;
    std::vector<int> unlocked;
  };
  const Case cases[] = {{1, {0}},
                        {3, {0}},
                        {4, {0, 1}},
                        {10, {0, 1, 2, 3}},
                        {23, {0, 1, 2, 3, 4, 5, 6}},
                        {24, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const auto& c : cases) {
    // Each row starts again from the first avatar, so the result depends on that row's level only.
    // Level 10 unlocks every avatar up to index 3 in one call.
    user->localData.AvartarList = {0};
    user->UnlockAvartars(c.level);
    EXPECT_EQ(user->localData.AvartarList, c.unlocked) << c.level;
  }
}

TEST_F(ProfileTest, NewIconWhileAnUnlockedAvatarIsUnseen) {
  user->Load(config, store);
  EXPECT_FALSE(user->CheckExistNewIcon());
  user->UnlockAvartars(4);
  EXPECT_TRUE(user->CheckExistNewIcon());
  // The list holds avatar indexes: level 4 unlocked index 1, and noting it here as seen clears the
  // sign.
  user->localData.ClickAvartarList.push_back(1);
  EXPECT_FALSE(user->CheckExistNewIcon());
}

}  // namespace
}  // namespace profile_test
