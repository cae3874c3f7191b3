/*
 * Checks the home page by pressing its buttons: choosing a tank on the carousel, starting a round
 * with an owned tank or a tried one, and editing the nickname. Stepping the carousel changes the
 * current tank in the profile, and the mode buttons are drawn from that tank, the player level and
 * whether advertisements are available. Tests therefore run a frame after a change before they
 * read or press those buttons. A successful press on play moves the controller to a new round,
 * while a refused try leaves it where it was.
 */
#include "game/screens/home_page_view.h"

#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text_input.h"
#include "screen_fixture.h"

namespace {

using HomePageTest = ScreenFixture;

// Picks a tank on the carousel by stepping right from the current one.
void SelectTank(HomePageView& home, int tankId) {
  // Stops as soon as the tank is current, with no click if it already is. The limit of eight steps
  // keeps an id missing from the carousel from looping forever; the assertion below then reports
  // it.
  for (int i = 0; i < 8 && UserData::GetInstance().playerData.ID != tankId; ++i) {
    home.component()->GetChild("btn_right")->Click();
  }
  ASSERT_EQ(UserData::GetInstance().playerData.ID, tankId);
}

TEST_F(HomePageTest, ModeButtonsFollowTheSelectedTankAndTheAdvertisements) {
  struct Case {
    int tank;
    bool ads;
    const char* status;
    const char* classicPicture;
    bool enabled;
  };
  // Tank 2 can be tried only while advertisements are available; without them its button falls
  // back to the play picture, disabled. Tank 4, unlocked by signing in, offers no try even with
  // advertisements on.
  const Case cases[] = {
      {1, true, "Equipped", HomePageView::kClassicPlay, true},
      {2, true, "Level 3 to unlock", HomePageView::kClassicTry, true},
      {2, false, "Level 3 to unlock", HomePageView::kClassicPlay, false},
      {4, true, "Continue Sign to unlock", HomePageView::kClassicPlay, false},
  };
  auto& home = Screen<HomePageView>(UIType::HomePage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tank);
    UseDesktopAds(c.ads);
    SelectTank(home, c.tank);
    // The advertisement switch and the new tank reach the buttons on the next frame.
    Frames(1);
    EXPECT_EQ(TextOf(home, "status"), c.status);
    EXPECT_EQ(ButtonOf(home, "btn_classic").icon(), c.classicPicture);
    EXPECT_EQ(ButtonOf(home, "btn_classic").enabled(), c.enabled);
    // Profile level 1: the chaos button stays locked whatever the tank.
    EXPECT_EQ(ButtonOf(home, "btn_chaos").icon(), HomePageView::kChaosLocked);
    EXPECT_FALSE(ButtonOf(home, "btn_chaos").enabled());
  }
}

TEST_F(HomePageTest, ChaosUnlocksAtLevelSeven) {
  auto& home = Screen<HomePageView>(UIType::HomePage);
  // One level below the limit, so the pair of checks pins the unlock to exactly seven.
  profile().localData.PlayerLevel = 6;
  // Opening the page again makes it take up the changed level.
  UIManager::HideUI(UIType::HomePage);
  UIManager::ShowUI(UIType::HomePage);
  Frames(1);
  EXPECT_EQ(TextOf(home, "btn_chaos.lock"), "Level 7 to unlock");
  EXPECT_FALSE(ButtonOf(home, "btn_chaos").enabled());
  profile().localData.PlayerLevel = 7;
  UIManager::HideUI(UIType::HomePage);
  UIManager::ShowUI(UIType::HomePage);
  Frames(1);
  EXPECT_EQ(ButtonOf(home, "btn_chaos").icon(), HomePageView::kChaosPlay);
  EXPECT_TRUE(ButtonOf(home, "btn_chaos").enabled());
  EXPECT_FALSE(Find(home, "btn_chaos.lock").visible());
}

TEST_F(HomePageTest, PlayStartsARoundWithTheOwnedTank) {
  auto& home = Screen<HomePageView>(UIType::HomePage);
  Frames(1);
  Press(home, "btn_classic");
  EXPECT_EQ(controller->gameState(), GameState::NEWPLAY);
  EXPECT_EQ(profile().mode, GameMode::CLASSIC_MODE);
  EXPECT_EQ(profile().localData.LastTankID, 1);
  EXPECT_FALSE(profile().IsTryTankPlay);
  EXPECT_TRUE(Logged("Sreen_Menu", "Behavior", "Click_Button_Play_Classic"));
}

TEST_F(HomePageTest, APaidTryPlaysALockedTankAndKeepsTheOwnedOne) {
  auto& home = Screen<HomePageView>(UIType::HomePage);
  SelectTank(home, 3);
  Frames(1);
  Press(home, "btn_classic");
  EXPECT_EQ(controller->gameState(), GameState::NEWPLAY);
  EXPECT_TRUE(profile().IsTryTankPlay);
  // The tried tank goes only into the round's player data. LastTankID still names the owned tank,
  // so the try does not replace the saved choice.
  EXPECT_EQ(profile().playerData.ID, 3);
  EXPECT_EQ(profile().playerData.TankLevel, 1);
  EXPECT_EQ(profile().localData.LastTankID, 1);
  EXPECT_TRUE(Logged("Advertisement", "Reward_Complete", "Sreen_Menu_Button_TryPlay_Classic"));
  EXPECT_TRUE(Logged("Sreen_Menu", "Try", "3"));
}

TEST_F(HomePageTest, ARefusedTryStaysHome) {
  auto& home = Screen<HomePageView>(UIType::HomePage);
  SelectTank(home, 3);
  Frames(1);
  ASSERT_EQ(ButtonOf(home, "btn_classic").icon(), HomePageView::kClassicTry);
  // No frame runs between this and the press, so the button still offers the try when the
  // advertisement fails.
  UseDesktopAds(false);  // the offer was shown, then the network had nothing
  Press(home, "btn_classic");
  EXPECT_EQ(controller->gameState(), GameState::INIT);
  EXPECT_FALSE(profile().IsTryTankPlay);
  EXPECT_TRUE(Logged("Advertisement", "Reward_Cancel", "Sreen_Menu_Button_TryPlay_Classic"));
}

TEST_F(HomePageTest, TheCarouselWrapsBothWays) {
  auto& home = Screen<HomePageView>(UIType::HomePage);
  // The length comes from the shop table, so adding tanks there does not break the wrap check.
  int count = static_cast<int>(config().TankShopDataDict.size());
  ASSERT_EQ(home.selectedIndex(), 0);
  Press(home, "btn_left");
  EXPECT_EQ(home.selectedIndex(), count - 1);
  Press(home, "btn_right");
  EXPECT_EQ(home.selectedIndex(), 0);
  EXPECT_EQ(profile().playerData.ID, 1);
}

TEST_F(HomePageTest, NicknameRules) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Order matters: the empty name falls back to the "Viper" kept by the case before it. In the
  // third case the limit counts the tab: the first 12 characters are "Tank", the tab and
  // "Command", and dropping the tab leaves 11.
  const Case cases[] = {
      {"Viper", "Viper"},
      {"", "Viper"},                         // an emptied name comes back
      {"Tank\tCommander", "TankCommand"},  // 12 typed at most, control characters dropped
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
  };
  auto& home = Screen<HomePageView>(UIType::HomePage);
  auto& input = *Find(home, "nickname").AsTextInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Press(home, "btn_edit");
    // Typed text goes to the focused element, so without focus the lines below would not reach
    // this field.
    ASSERT_TRUE(input.focused());
    while (input.length() > 0) ui.InputBackspace();
    ui.InputText(c.typed);
    // Taking the focus away is what ends the edit; the fallback for an empty name and both copies
    // in the profile are checked only after it.
    ui.SetFocus(nullptr);
    EXPECT_EQ(input.text(), c.kept);
    EXPECT_EQ(profile().localData.LastUserName, c.kept);
    EXPECT_EQ(profile().playerData.UserName, c.kept);
  }
  EXPECT_TRUE(Logged("Sreen_Menu", "Behavior", "Change_Nickname"));
}

}  // namespace
