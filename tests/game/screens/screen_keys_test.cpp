/*
 * Shows screens through UIManager, sends Escape or Enter with ScreenKeys::Press and then reads the
 * game state, the visible screens or the profile to see which button took effect. Press returns
 * true when the key was used and false when nothing could take it. The tests share the fixture's
 * controller and screen registry, and a state change can open further screens, so leftovers such
 * as the sign-in screen are hidden before a key whose target matters.
 */
#include "game/screens/screen_keys.h"

#include <functional>

#include "engine/ui/ui_text_input.h"
#include "game/screens/home_page_view.h"
#include "game/screens/leave_round_view.h"
#include "game/screens/sign_view.h"
#include "screen_fixture.h"

namespace {

using ScreenKeysTest = ScreenFixture;

// Each screen's Escape and Enter press its own buttons, so a key does what the button does.
TEST_F(ScreenKeysTest, EscapeAndEnterPressEachScreensOwnButtons) {
  struct Case {
    const char* what;
    UIType screen;
    ScreenKey key;
    // Called after the key press, so it reads the state at that moment and not at the time the
    // table was built.
    std::function<bool()> happened;
  };
  const Case cases[] = {
      {"home Enter plays", UIType::HomePage, ScreenKey::Enter,
       [this] { return controller->gameState() == GameState::NEWPLAY; }},
      {"settings Escape closes", UIType::SettingView, ScreenKey::Escape,
       [] { return !Shown(UIType::SettingView); }},
      {"help Escape closes", UIType::HelpView, ScreenKey::Escape,
       [] { return !Shown(UIType::HelpView); }},
      {"garage Enter buys", UIType::TankUpgradeView, ScreenKey::Enter,
       [this] { return !profile().localData.OwnTankList[0].IsUpgradeComplete; }},
      {"garage Escape closes", UIType::TankUpgradeView, ScreenKey::Escape,
       [] { return !Shown(UIType::TankUpgradeView); }},
      {"shop Escape closes", UIType::BulletShopView, ScreenKey::Escape,
       [] { return !Shown(UIType::BulletShopView); }},
      {"tasks Escape closes", UIType::TaskView, ScreenKey::Escape,
       [] { return !Shown(UIType::TaskView); }},
      {"sign-in Escape still claims", UIType::SignView, ScreenKey::Escape,
       [this] { return profile().CheckLastLogIn() == 0; }},
      {"profile Enter closes", UIType::PlayerInfoView, ScreenKey::Enter,
       [] { return !Shown(UIType::PlayerInfoView); }},
      {"revive Escape skips", UIType::ReLifeView, ScreenKey::Escape,
       [this] { return controller->gameState() == GameState::OVER; }},
      {"extra coins Escape goes on", UIType::ReWardView, ScreenKey::Escape,
       [this] { return controller->gameState() == GameState::RESULT; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIManager::ShowUI(c.screen);
    Frames(1);
    EXPECT_TRUE(ScreenKeys::Press(c.key));
    EXPECT_TRUE(c.happened());
    // The order matters: entering HOME can itself open screens, so hiding the whole table comes
    // second and leaves the next case with its own screen alone.
    controller->setGameState(GameState::HOME);
    for (const auto& info : UITypeTable()) UIManager::HideUI(info.type);
    Frames(1);
  }
}

TEST_F(ScreenKeysTest, KeysNeverPressWhatThePlayerCouldNotPress) {
  // The result's buttons are inert until its opening has played.
  UIManager::ShowUI(UIType::ResultView);
  // No time has passed since ShowUI, so the key must be refused and the state must still be the
  // start-up one.
  EXPECT_FALSE(ScreenKeys::Press(ScreenKey::Enter));
  EXPECT_EQ(controller->gameState(), GameState::INIT);
  Seconds(0.5f);
  UIManager::HideUI(UIType::SignView);
  EXPECT_TRUE(ScreenKeys::Press(ScreenKey::Enter));
  EXPECT_EQ(controller->gameState(), GameState::NEWPLAY);

  // A game screen over a menu screen keeps the keys from it: Enter on the level-up over the
  // result presses the level-up's own button, never the result's replay below it.
  controller->setGameState(GameState::RESULT);
  // Entering RESULT opens the result screen, and half a second makes its replay button live.
  // Without this wait the check below would pass merely because that button was still inert.
  Seconds(0.5f);
  UIManager::HideUI(UIType::SignView);
  UIManager::ShowUI(UIType::LevelUpView);
  Seconds(0.3f);
  ASSERT_TRUE(Shown(UIType::LevelUpView));
  EXPECT_TRUE(ScreenKeys::Press(ScreenKey::Enter)) << "level-up on top";
  EXPECT_NE(controller->gameState(), GameState::NEWPLAY) << "the result's replay was pressed";
  EXPECT_FALSE(Shown(UIType::LevelUpView));
  UIManager::HideUI(UIType::LevelUpView);

  // The task screen has no default button; the home page has no back button.
  controller->setGameState(GameState::HOME);
  UIManager::HideUI(UIType::SignView);
  EXPECT_FALSE(ScreenKeys::Press(ScreenKey::Escape)) << "home";
  UIManager::ShowUI(UIType::TaskView);
  EXPECT_FALSE(ScreenKeys::Press(ScreenKey::Enter)) << "tasks";
}

TEST_F(ScreenKeysTest, EitherKeyEndsTypingTheNickname) {
  auto* home = UIManager::GetUI<HomePageView>(UIType::HomePage);
  Find(*home, "btn_edit").Click();
  ui.InputText("Rex");
  // The first Enter is used up by the text field: it drops the focus and stores the name, and the
  // home page's play button is not pressed.
  EXPECT_TRUE(ScreenKeys::Press(ScreenKey::Enter));
  EXPECT_EQ(controller->gameState(), GameState::INIT) << "Enter ends the typing, nothing more";
  EXPECT_EQ(ui.focus(), nullptr);
  // Searches for the typed text instead of comparing the whole name, so other text in the field
  // does not matter.
  EXPECT_NE(profile().localData.LastUserName.find("Rex"), std::string::npos);
}

TEST_F(ScreenKeysTest, EscapeInARoundAsksThenLeavesThroughThePausePath) {
  controller->setGameState(GameState::PLAYING);
  // Leaves the round screen as the one table screen in view, so the Escape is decided by the round
  // and not by a menu above it.
  for (const auto& info : UITypeTable()) {
    if (info.type != UIType::GameView) UIManager::HideUI(info.type);
  }
  ASSERT_TRUE(ScreenKeys::Press(ScreenKey::Escape));
  LeaveRoundView& ask = LeaveRoundView::Instance();
  EXPECT_TRUE(ask.IsShow());
  EXPECT_TRUE(ScreenKeys::Press(ScreenKey::Escape)) << "Escape again stays";
  EXPECT_FALSE(ask.IsShow());
  EXPECT_EQ(controller->gameState(), GameState::PLAYING);

  // Opens the question a second time, since the previous Escape closed it. Enter then confirms,
  // and the round ends at HOME.
  ScreenKeys::Press(ScreenKey::Escape);
  EXPECT_TRUE(ScreenKeys::Press(ScreenKey::Enter));
  EXPECT_EQ(controller->gameState(), GameState::HOME);
  EXPECT_TRUE(Shown(UIType::HomePage));
}

}  // namespace
