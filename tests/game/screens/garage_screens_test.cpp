/*
 * Presses the buttons of the tank upgrade screen and the shell shop and checks what each press
 * leaves in the profile, on the screen and in the event log. Tests put prices, money and levels
 * straight into the profile. An open screen is not relied on to notice such changes, so they are
 * made before it is opened, or it is hidden and shown again. Upgrade tests run on a fixed clock,
 * because start time, end time and countdown are compared to the second.
 */
#include "engine/core/clock.h"
#include "engine/ui/ui_controller.h"
#include "game/screens/bullet_shop_view.h"
#include "game/screens/tank_upgrade_view.h"
#include "screen_fixture.h"

namespace {

class GarageTest : public ScreenFixture {
 protected:
  void SetUp() override {
    // The clock is frozen before the base setup, so whatever is stamped there and in the test
    // shares one moment and the countdown texts come out exact.
    engine::Clock::SetFixedTime(1'800'000'000);
    ScreenFixture::SetUp();
  }
  // Returns a reference into the profile, so tests change the tank that the screen reads and not a
  // copy.
  TankItemData& FirstTank() { return profile().localData.OwnTankList.at(0); }
};

TEST_F(GarageTest, BuyingAnUpgradePaysAndStartsTheCountdown) {
  TankItemData& tank = FirstTank();
  tank.Price = 300;
  tank.TotalSeconds = 600;
  profile().localData.Money = 1000;
  auto& garage = Screen<TankUpgradeView>(UIType::TankUpgradeView);
  EXPECT_EQ(TextOf(garage, "btn_buy.title"), "300");
  ASSERT_TRUE(ButtonOf(garage, "btn_buy").enabled());
  Press(garage, "btn_buy");
  // 1000 - 300 = 700, taken at the press and not when the upgrade completes.
  EXPECT_EQ(profile().localData.Money, 700);
  EXPECT_FALSE(tank.IsUpgradeComplete);
  EXPECT_EQ(tank.EndTime - tank.StartTime, 600);
  EXPECT_FALSE(ButtonOf(garage, "btn_buy").enabled()) << "one upgrade at a time";
  // While the upgrade runs the title switches from Price to TempPrice.
  EXPECT_EQ(TextOf(garage, "btn_buy.title"), std::to_string(tank.TempPrice));
  EXPECT_EQ(TextOf(garage, "countdown"), "10:00");
  EXPECT_TRUE(Logged("Screen_TankUpgrade", "Levelup", "1_1"));
  // The purchase must be saved at once: the profile's text, stored under its nameid, already holds
  // the new balance.
  EXPECT_NE(preferences.GetString(profile().nameid).find("\"Money\":700"), std::string::npos);
}

TEST_F(GarageTest, TheBuyButtonByLevelAndCoins) {
  struct Case {
    int level;
    int money;
    const char* title;
    bool enabled;
  };
  // 299 is one coin short of the price. At level 25 the button shows dashes and stays off although
  // 5000 coins would be enough, so there the level decides and not the money.
  const Case cases[] = {{1, 500, "300", true}, {1, 299, "300", false}, {25, 5000, "---", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TankItemData& tank = FirstTank();
    tank.Level = c.level;
    tank.Price = 300;
    profile().localData.Money = c.money;
    // The screen is kept between cases, so it is hidden and shown again to draw the new level and
    // money.
    UIManager::HideUI(UIType::TankUpgradeView);
    auto& garage = Screen<TankUpgradeView>(UIType::TankUpgradeView);
    UIManager::ShowUI(UIType::TankUpgradeView);
    EXPECT_EQ(TextOf(garage, "btn_buy.title"), c.title);
    EXPECT_EQ(ButtonOf(garage, "btn_buy").enabled(), c.enabled);
    EXPECT_EQ(TextOf(garage, "level"), "LV: " + std::to_string(c.level));
  }
}

TEST_F(GarageTest, AnAdvertisementTakesThreeMinutesOff) {
  struct Case {
    int secondsLeft;
    bool finished;
  };
  // With 120 seconds left the 180 taken off finish the upgrade; with 600 left it goes on with 420.
  for (Case c : {Case{120, true}, Case{600, false}}) {
    SCOPED_TRACE(c.secondsLeft);
    TankItemData& tank = FirstTank();
    // Read anew in each case, because the finished upgrade of the first case raises the level for
    // the second.
    int level = tank.Level;
    auto now = static_cast<int>(engine::Clock::NowSeconds());
    tank.IsUpgradeComplete = false;
    tank.TotalSeconds = 900;
    // Start and end are placed so that they span exactly 900 seconds: with 120 left the upgrade
    // began 780 seconds ago.
    tank.StartTime = now - 900 + c.secondsLeft;
    tank.EndTime = now + c.secondsLeft;
    UIManager::HideUI(UIType::TankUpgradeView);
    auto& garage = Screen<TankUpgradeView>(UIType::TankUpgradeView);
    UIManager::ShowUI(UIType::TankUpgradeView);
    ASSERT_TRUE(Find(garage, "btn_ad").visible());
    Press(garage, "btn_ad");
    EXPECT_EQ(tank.IsUpgradeComplete, c.finished);
    EXPECT_EQ(tank.Level, c.finished ? level + 1 : level);
    if (!c.finished) {
      EXPECT_EQ(tank.EndTime, now + c.secondsLeft - 180);
      // 420 of 900 seconds left is shown through the bar fraction rounded to 0.47.
      EXPECT_EQ(TextOf(garage, "countdown"), "07:03");
      tank.IsUpgradeComplete = true;
    }
    EXPECT_TRUE(Logged("Advertisement", "Reward_Complete", "Screen_TankUpgrade"));
  }
}

TEST_F(GarageTest, PagingNeedsTwoTanksAndWraps) {
  auto& garage = Screen<TankUpgradeView>(UIType::TankUpgradeView);
  ASSERT_EQ(profile().localData.OwnTankList.size(), 1u);
  EXPECT_FALSE(ButtonOf(garage, "btn_left").enabled());
  EXPECT_FALSE(ButtonOf(garage, "btn_right").enabled());
  profile().BuyTank(3);
  // The arrows were switched off for a single tank; opening the screen again makes it count the
  // new one.
  UIManager::HideUI(UIType::TankUpgradeView);
  UIManager::ShowUI(UIType::TankUpgradeView);
  ASSERT_TRUE(ButtonOf(garage, "btn_right").enabled());
  // The tanks stand in the order 1, 3, so one press right reaches 3, the next wraps to 1, and left
  // from there wraps back to 3.
  Press(garage, "btn_right");
  EXPECT_EQ(garage.currentIt()->UID, 3);
  Press(garage, "btn_right");
  EXPECT_EQ(garage.currentIt()->UID, 1);
  Press(garage, "btn_left");
  EXPECT_EQ(garage.currentIt()->UID, 3);
}

using ShellShopTest = ScreenFixture;

TEST_F(ShellShopTest, TabsListTheirCategoryInTableOrder) {
  auto& shop = Screen<BulletShopView>(UIType::BulletShopView);
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    Press(shop, "tab" + std::to_string(tab));
    EXPECT_EQ(shop.tab(), tab);
    ASSERT_FALSE(shop.rows().empty());
    for (const std::string& key : shop.rows()) {
      // The table numbers its types from one and the tabs count from zero, hence tab + 1.
      EXPECT_EQ(TableRead::TextForm(*config().bulletShopDataDict.TryGet(key), "Type"),
                std::to_string(tab + 1));
    }
    EXPECT_EQ(shop.selectIndex(), 0);
  }
  // The loop ended on the third tab, so this first row and the logged "2" belong to that tab.
  EXPECT_EQ(shop.rows().front(), "UI_18");
  EXPECT_TRUE(Logged("Screen_BulletShop", "TabButton", "2"));
}

TEST_F(ShellShopTest, BuyingEquipsAtOnceAndShortDiamondsKeepTheButtonOff) {
  auto& shop = Screen<BulletShopView>(UIType::BulletShopView);
  Press(shop, "tab1");  // penetrators: shell 2 first, price 90
  ASSERT_EQ(shop.rows().front(), "UI_2");
  // One diamond below the price of 90, so the shell is offered for buying but the button is off.
  profile().localData.Diamonds = 89;
  UIManager::HideUI(UIType::BulletShopView);
  // The handed-over choice is read when the screen opens, so it is set while the screen is hidden.
  profile().tempData = {{"selectIndex", 0}, {"typeIndex", 1}};
  UIManager::ShowUI(UIType::BulletShopView);
  EXPECT_EQ(shop.tab(), 1) << "the level-up screen's choice opens its tab";
  EXPECT_TRUE(profile().tempData.empty()) << "and is used once";
  EXPECT_EQ(ButtonOf(shop, "btn_action").icon(), BulletShopView::kBuy);
  EXPECT_FALSE(ButtonOf(shop, "btn_action").enabled());

  profile().localData.Diamonds = 100;
  UIManager::HideUI(UIType::BulletShopView);
  UIManager::ShowUI(UIType::BulletShopView);
  EXPECT_EQ(shop.tab(), 0) << "the next opening starts at the first tab";
  Press(shop, "tab1");
  ASSERT_TRUE(ButtonOf(shop, "btn_action").enabled());
  Press(shop, "btn_action");
  // 100 - 90 = 10, and the same press also equips the shell, with no second press needed.
  EXPECT_EQ(profile().localData.Diamonds, 10);
  EXPECT_TRUE(profile().HasOwnBullet(2));
  EXPECT_EQ(profile().playerData.BulletID, 2);
  EXPECT_EQ(profile().localData.LastBulletUID, 2);
  EXPECT_EQ(ButtonOf(shop, "btn_action").icon(), BulletShopView::kEquipped);
  EXPECT_TRUE(Logged("Screen_BulletShop", "Buy", "Bullet_2"));

  // The old shell can be equipped again.
  Press(shop, "tab0");
  ASSERT_EQ(ButtonOf(shop, "btn_action").icon(), BulletShopView::kEquip);
  Press(shop, "btn_action");
  EXPECT_EQ(profile().localData.LastBulletUID, 1);
  // Equipping a shell already owned costs nothing, so the balance stays at 10.
  EXPECT_EQ(profile().localData.Diamonds, 10);
}

}  // namespace
