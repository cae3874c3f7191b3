/*
 * Takes the player from the end of a round to the next step: the revival offer, the extra-coin
 * offer with its bonus, and the result page. The screens work out payouts and texts when they are
 * shown, so the tests fill in the profile first and show the screen afterwards. They then press
 * buttons or let frames run, and read the profile, the texts and the controller's game state.
 * UseDesktopAds decides whether a rewarded advertisement pays or is refused, which selects the
 * branch taken after a press.
 */
#include "engine/ui/ui_transition.h"
#include "game/screens/re_life_view.h"
#include "game/screens/re_ward_view.h"
#include "game/screens/re_ward_view2.h"
#include "game/screens/result_view.h"
#include "screen_fixture.h"

namespace {

using RoundEndTest = ScreenFixture;

TEST_F(RoundEndTest, TheRevivalOfferAsksByItselfAfterTenSeconds) {
  profile().lifeCount = 2;
  auto& relife = Screen<ReLifeView>(UIType::ReLifeView);
  EXPECT_EQ(TextOf(relife, "countdown"), "10");
  // The extra 0.05 s keeps the reading clear of the second's boundary: 10 less 3 whole seconds
  // shows 7. The next wait brings the total to 10.55 s, just past the end of the countdown.
  Seconds(3.05f);
  EXPECT_EQ(TextOf(relife, "countdown"), "7");
  EXPECT_TRUE(relife.IsShow());
  Seconds(7.5f);
  EXPECT_EQ(TextOf(relife, "countdown"), "0");
  EXPECT_FALSE(relife.IsShow());
  EXPECT_TRUE(Logged("Screen_Revive_AD", "Behavior", "Auto_Time_Revive"));
  EXPECT_TRUE(Logged("Advertisement", "Reward_Complete", "Screen_Revive_AD_Auto_Time"));
  // The fixture starts with advertisements that pay, so the automatic request succeeds, spends one
  // of the two lives and enters REPLAY exactly once.
  EXPECT_EQ(profile().lifeCount, 1);
  EXPECT_EQ(std::count(entered.begin(), entered.end(), GameState::REPLAY), 1);
}

TEST_F(RoundEndTest, RevivalButtons) {
  struct Case {
    const char* button;
    bool adPays;
    int lifeCount;
    GameState state;
  };
  const Case cases[] = {
      {"btn_continue", true, 1, GameState::REPLAY},
      {"btn_continue", false, 0, GameState::OVER},
      {"btn_cancel", true, 0, GameState::OVER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.adPays ? " paid" : " refused"));
    profile().lifeCount = 2;
    // The list is cleared for each case, so its first entry is the state this press led to. The
    // front is checked because other states can follow it.
    entered.clear();
    UseDesktopAds(c.adPays);
    auto& relife = Screen<ReLifeView>(UIType::ReLifeView);
    Press(relife, c.button);
    EXPECT_FALSE(relife.IsShow());
    // A refused revival ends the round: OVER runs its decision again with no life left.
    EXPECT_EQ(profile().lifeCount, c.lifeCount);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.front(), c.state);
    UIManager::HideUI(UIType::ReLifeView);
  }
}

TEST_F(RoundEndTest, TheKillBarNamesANewRecord) {
  profile().localData.MaxKillCountInHistory = 4;
  profile().playerData.Kill = 6;
  auto& relife = Screen<ReLifeView>(UIType::ReLifeView);
  EXPECT_EQ(TextOf(relife, "kill2"), "New record");
  // The kill text is chosen when the screen is shown, so the new count needs a hide and another
  // show: 6 beats the record of 4, while 3 does not and shows the old maximum.
  UIManager::HideUI(UIType::ReLifeView);
  profile().playerData.Kill = 3;
  UIManager::ShowUI(UIType::ReLifeView);
  EXPECT_EQ(TextOf(relife, "kill2"), "Max 4");
}

TEST_F(RoundEndTest, TheExtraCoinBonusIsEightyPercentAndAtLeastOne) {
  // The bonus is 80 percent of the coins with the fraction dropped, and never below 1: 7 gives 5.6
  // and so 5, 1 gives 0.8 and is raised to 1, and 0 also gives 1.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {10, 8}, {125, 100}, {7, 5}};
  for (auto [coins, bonus] : cases) {
    SCOPED_TRACE(coins);
    profile().roundRounceMoeny = coins;
    UIManager::HideUI(UIType::ReWardView2);
    auto& extra = Screen<ReWardView2>(UIType::ReWardView2);
    // Screen shows the view only if none exists yet, so later passes need this call. In the first
    // pass the view may already be up, and the total below proves that the bonus is still added
    // only once.
    UIManager::ShowUI(UIType::ReWardView2);
    EXPECT_EQ(profile().roundRounceMoeny, coins + bonus);
    // The profile has the bonus as soon as the screen is shown, but the text is read only after
    // its opening has had 2.1 s to finish.
    Seconds(2.1f);
    EXPECT_EQ(TextOf(extra, "coin"), "+" + std::to_string(bonus));
  }
}

TEST_F(RoundEndTest, TheExtraCoinOfferLeadsToTheResultEitherWay) {
  for (bool pays : {true, false}) {
    SCOPED_TRACE(pays);
    UseDesktopAds(pays);
    auto& offer = Screen<ReWardView>(UIType::ReWardView);
    UIManager::ShowUI(UIType::ReWardView);
    Press(offer, "btn_reward");
    EXPECT_FALSE(offer.IsShow());
    // A paid advertisement goes through the bonus screen, and closing that leads to the result. A
    // refused one goes to the result directly.
    if (pays) {
      EXPECT_TRUE(Shown(UIType::ReWardView2));
      Press(Screen<ReWardView2>(UIType::ReWardView2), "close");
    }
    EXPECT_EQ(controller->gameState(), GameState::RESULT);
    EXPECT_TRUE(Shown(UIType::ResultView));
    EXPECT_FALSE(Shown(UIType::ReWardView2));
    // The result is hidden so that the next pass has to show it again for its own check to hold.
    UIManager::HideUI(UIType::ResultView);
  }
}

TEST_F(RoundEndTest, TheResultPaysTheCoinsAndTurnsTheTimeIntoExperience) {
  struct Case {
    float seconds;
    int kills;
    int playTimes;
    int level;
    int exp;
  };
  const Case cases[] = {
      {12.7f, 1, 1, 2, 0},    // the first round with a kill gains a level whatever the time
      {12.7f, 0, 1, 1, 12},   // without a kill only the whole seconds count
      {12.7f, 1, 2, 1, 12},   // later rounds are not helped
      {45.0f, 0, 3, 2, 15},   // 30 for level 2, 15 left over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    LocalGameData& data = profile().localData;
    // The result screen changes these fields, so each pass starts again from level 1 with 30
    // experience needed for the next level.
    data.PlayerLevel = 1;
    data.CurrentPlayerExp = 0;
    data.NextPlayerLevelExp = 30;
    data.PlayTimes = c.playTimes;
    data.Money = 1000;
    profile().playerData.TotalPlayTime = c.seconds;
    profile().playerData.Kill = c.kills;
    profile().roundRounceMoeny = 37;
    UIManager::HideUI(UIType::ResultView);
    auto& result = Screen<ResultView>(UIType::ResultView);
    UIManager::ShowUI(UIType::ResultView);
    EXPECT_EQ(data.PlayerLevel, c.level);
    EXPECT_EQ(data.CurrentPlayerExp, c.exp);
    EXPECT_EQ(result._isLevelUp, c.level > 1);
    EXPECT_EQ(data.Money, 1037);
    EXPECT_EQ(TextOf(result, "addcoin"), "+37");
    // The text gives the whole seconds played even in the first case, where the level is gained
    // and the stored experience is 0.
    EXPECT_EQ(TextOf(result, "exp"), "+ " + std::to_string(static_cast<int>(c.seconds)) + " EXP");
    // Saved at once: the stored record has the payout.
    EXPECT_NE(preferences.GetString(profile().nameid).find("\"Money\":1037"), std::string::npos);
    Seconds(2.1f);
    EXPECT_EQ(TextOf(result, "coin"), "1037");
    // After the opening a gained level shows the level-up screen.
    EXPECT_EQ(Shown(UIType::LevelUpView), c.level > 1);
    // The next case may expect no level-up screen, so one left open here would make its check
    // fail.
    UIManager::HideUI(UIType::LevelUpView);
  }
}

TEST_F(RoundEndTest, ResultButtonsWaitForTheOpeningThenLeadOn) {
  profile().roundRounceMoeny = 10;
  profile().localData.LastBulletUID = 1;
  auto& result = Screen<ResultView>(UIType::ResultView);
  // During the opening the menu button is hidden and the replay button ignores touches, so neither
  // can lead on too early.
  EXPECT_FALSE(Find(result, "btn_menu").visible());
  EXPECT_FALSE(Find(result, "btn_replay").touchable());
  Seconds(0.5f);
  EXPECT_TRUE(Find(result, "btn_menu").visible());
  EXPECT_EQ(result.menuTitle, ResultView::MenuTitle());
  profile().playerData.BulletID = 9;  // a tried shell
  Press(result, "btn_replay");
  EXPECT_EQ(controller->gameState(), GameState::NEWPLAY);
  // Replay drops the tried shell 9 and goes back to the last equipped one, LastBulletUID, which
  // was set to 1 above.
  EXPECT_EQ(profile().playerData.BulletID, 1);
}

TEST_F(RoundEndTest, TheMenuButtonGoesWhereItsTitleSays) {
  auto& result = Screen<ResultView>(UIType::ResultView);
  Seconds(0.5f);
  const std::pair<const char*, GameState> cases[] = {{"HOME", GameState::HOME},
                                                     {"UPGRADE", GameState::UPGRADE},
                                                     {"BULLET", GameState::BULLETSHOP},
                                                     {"TASK", GameState::TASK},
                                                     {"PLAYERINFO", GameState::PLAYERINFO}};
  for (auto [title, state] : cases) {
    SCOPED_TRACE(title);
    UIManager::ShowUI(UIType::ResultView);
    Seconds(0.5f);
    // The screen picks a title itself when shown, so the test writes its own after the opening.
    // The button reads the title when it is pressed, which lets one screen cover all five
    // destinations.
    result.menuTitle = title;
    Press(result, "btn_menu");
    EXPECT_EQ(controller->gameState(), state);
    EXPECT_EQ(profile().lifeCount, -1);
  }
}

TEST_F(RoundEndTest, ATriedShellIsOfferedOnlyWhileSomeShellIsNotOwned) {
  auto& result = Screen<ResultView>(UIType::ResultView);
  EXPECT_TRUE(result.ifCanTry);
  EXPECT_EQ(result.tryType, "b");
  // The id is copied before the press, because a later show of the same screen may pick another
  // shell.
  int tried = result.tryID;
  Seconds(0.5f);
  Press(result, "btn_try");
  EXPECT_EQ(controller->gameState(), GameState::NEWPLAY);
  EXPECT_TRUE(profile().IsTryBulletPlay);
  EXPECT_EQ(profile().playerData.BulletID, tried);
  // A try only changes the shell of the running round. The stored choice stays as it was, which is
  // what lets a replay return to it.
  EXPECT_NE(profile().localData.LastBulletUID, tried);

  for (const auto& [key, row] : config().bulletShopDataDict) {
    // The shop keys carry three characters before the number, so the id is read from the fourth
    // one on.
    profile().BuyBullet(std::stoi(key.substr(3)));
  }
  // Whether a try can be offered is decided when the screen is shown, so it has to be shown again
  // after the shells are bought.
  UIManager::HideUI(UIType::ResultView);
  UIManager::ShowUI(UIType::ResultView);
  Frames(3);
  EXPECT_FALSE(result.ifCanTry);
  EXPECT_FALSE(Find(result, "btn_try").visible());
}

}  // namespace
