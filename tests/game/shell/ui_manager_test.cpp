/*
 * Checks the static screen registry: when screens are created, how show and hide are counted, and
 * whether the type table is consistent. The registry and the profile outlive a single test, so the
 * fixture resets them both before and after each one, and the tests may run in any order.
 */
#include "game/screens/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "game/profile/user_data.h"

#include <set>
#include <string>

namespace {

class UIManagerTest : public ::testing::Test {
 protected:
  // Screens build their layouts from the shipped UI package.
  void SetUp() override {
    engine::Resources::InstallShared(&resources);
    engine::Preferences::InstallShared(&preferences);
    UIManager::ResetRegistry();
    UserData::ResetInstance();
  }
  void TearDown() override {
    UIManager::ResetRegistry();
    UserData::ResetInstance();
    // Runs before the fixture's members are destroyed, so the shared pointer does not outlive the
    // store.
    engine::Preferences::InstallShared(nullptr);  // the store goes with the test
  }

  engine::Resources resources{TANKARENA_TEST_ASSETS};
  engine::Preferences preferences;
};

// A null result from GetUI is how a screen that was never created shows itself.
TEST_F(UIManagerTest, HidingAScreenNeverShownCreatesNothing) {
  UIManager::HideUI(UIType::SignView);
  EXPECT_EQ(UIManager::GetUI(UIType::SignView), nullptr);
}

TEST_F(UIManagerTest, ShowingTwiceOpensOnceAndReopensAfterAHide) {
  UIManager::ShowUI(UIType::TaskView);
  GUIViewBase* screen = UIManager::GetUI(UIType::TaskView);
  ASSERT_NE(screen, nullptr);
  UIManager::ShowUI(UIType::TaskView);
  EXPECT_TRUE(screen->IsShow());
  // The second ShowUI found the screen open, so the count stays at 1; after the hide below, the
  // next show makes it 2.
  EXPECT_EQ(screen->showCount(), 1);
  UIManager::HideUI(UIType::TaskView);
  EXPECT_FALSE(screen->IsShow());
  UIManager::ShowUI(UIType::TaskView);
  EXPECT_EQ(UIManager::GetUI(UIType::TaskView), screen) << "screens are created once";
  EXPECT_EQ(screen->showCount(), 2);
}

TEST_F(UIManagerTest, TheTypeTableNamesTwentyScreensAndTheirComponents) {
  const auto& table = UITypeTable();
  std::set<std::string> members;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Each row must sit at the index equal to its enum value, so inserting a type in the middle
    // means moving the rows too.
    EXPECT_EQ(static_cast<std::size_t>(table[i].type), i);
    members.insert(table[i].member);
    auto screen = table[i].create();
    EXPECT_NE(screen, nullptr) << table[i].member;
  }
  // The set drops duplicates, so two rows sharing a member name would make this count fall short.
  EXPECT_EQ(members.size(), 20u);
  EXPECT_STREQ(UITypeInfoOf(UIType::HomePage).className, "HomePageView");
  EXPECT_STREQ(UITypeInfoOf(UIType::HomePage).component, "youxizhuye_dld");
  EXPECT_STREQ(UITypeInfoOf(UIType::TimeOverView).component, "Time gameove");
  EXPECT_STREQ(UITypeInfoOf(UIType::SignView).component, "qiandao");
}

TEST_F(UIManagerTest, SeveralScreensMayBeShownAtOnce) {
  UIManager::ShowUI(UIType::HomePage);
  UIManager::ShowUI(UIType::SignView);
  EXPECT_TRUE(UIManager::GetUI(UIType::HomePage)->IsShow());
  EXPECT_TRUE(UIManager::GetUI(UIType::SignView)->IsShow());
}

}  // namespace
