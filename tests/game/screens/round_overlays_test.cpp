// The overlays of a round: the kill-streak banner, the kill notice, the flying coin, the loading
// and no-network screens, and the level-up rewards.

#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/presentation/pool_service.h"
#include "game/screens/disconnect_view.h"
#include "game/screens/fly_kill.h"
#include "game/screens/fly_money.h"
#include "game/screens/game_loading_view.h"
#include "game/screens/kill_effect_view.h"
#include "game/screens/level_up_view.h"
#include "game/screens/screen_keys.h"
#include "game/screens/ui_manager.h"
#include "round_screens_fixture.h"

namespace {

// Lengths without a title of their own, such as 4, 18 and 22, fall back to KILL and the number.
// The window shrinks by 0.2 s a kill, from 8.0 at one to 5.2 at fifteen. The rows from 18 to 23
// fall at the same rate but lie 0.4 s higher, so 18 gives 5.0 and not 4.6. It stops at 4.0, which
// both 23 and 31 give.
TEST(KillStreak, TitlesAndWindowsByStreakLength) {
  struct Case {
    int n;
    const char* title;
    float window;
  };
  const Case cases[] = {{1, "First Blood", 8.0f}, {2, "Double Kill", 7.8f}, {3, "Killspring", 7.6f},
                        {4, "KILL 4", 7.4f},      {5, "Rampage", 7.2f},     {8, "Unstop", 6.6f},
                        {15, "Domnating", 5.2f},  {18, "KILL 18", 5.0f},    {20, "Super Hero", 4.6f},
                        {22, "KILL 22", 4.2f},    {23, "KILL 23", 4.0f},    {31, "KILL 31", 4.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(KillEffectView::TitleOf(c.n), c.title) << c.n;
    EXPECT_FLOAT_EQ(KillEffectView::WindowOf(c.n), c.window) << c.n;
  }
}

using RoundOverlaysTest = RoundScreensTest;

TEST_F(RoundOverlaysTest, AKillWithinTheWindowRestartsTheBarAndSilenceEndsTheStreak) {
  profile().roundPlayTime = 100.0f;
  ShowHud(GameMode::CLASSIC_MODE);
  auto* game = UIManager::GetUI<GameView>(UIType::GameView);
  TempTankData& me = profile().playerData;

  // The banner takes its title and window from this count when it is shown, so the count has to be
  // set before ShowUI.
  me.ContinueKill = 1;
  UIManager::ShowUI(UIType::KillEffectView);
  auto* banner = UIManager::GetUI<KillEffectView>(UIType::KillEffectView);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->component()->parent(), game->component()) << "on the HUD";
  EXPECT_EQ(TextOf(*banner->component(), "n1"), "First Blood");
  EXPECT_FLOAT_EQ(banner->streakWindow(), 8.0f);
  // The position is worked out in whole numbers with the division first: 1280 / 3 is 426, and
  // twice that is 852. Multiplying first would give 853.
  EXPECT_FLOAT_EQ(banner->component()->x(), 852.0f) << "two thirds across, in whole pixels";

  for (int i = 0; i < 50; ++i) Step(0.1f);  // 5 s into the 8 s window
  auto* bar = banner->component()->GetChild("n2")->AsProgressBar();
  // The bar holds the time left, not the time gone: 8 s less 5 s is 3. The tolerance covers the
  // sum of fifty float steps.
  EXPECT_NEAR(bar->value(), 3.0, 0.05);
  EXPECT_NEAR(banner->component()->scale().x, 0.4f, 1e-4) << "grown to its size";

  me.ContinueKill = 2;  // the award raised the streak
  // Showing a banner that is already up restarts it with the new count.
  UIManager::ShowUI(UIType::KillEffectView);
  EXPECT_EQ(TextOf(*banner->component(), "n1"), "Double Kill");
  EXPECT_FLOAT_EQ(banner->streakWindow(), 7.8f);
  // By now 12 s have passed since the first kill, well beyond its 8 s window, so a banner still
  // showing proves that the second kill started a new one.
  for (int i = 0; i < 70; ++i) Step(0.1f);
  EXPECT_TRUE(banner->IsShow()) << "7 s of a 7.8 s window";
  EXPECT_EQ(me.ContinueKill, 2);
  // One more second makes 8 s and passes the 7.8 s window. The banner then hides, leaves the HUD
  // and sets the streak back to 0, so the next kill counts as the first.
  for (int i = 0; i < 10; ++i) Step(0.1f);
  EXPECT_FALSE(banner->IsShow());
  EXPECT_EQ(me.ContinueKill, 0) << "the streak is over";
  EXPECT_EQ(banner->component()->parent(), nullptr);
}

TEST_F(RoundOverlaysTest, TheKillNoticeStaysThreeSeconds) {
  profile().roundPlayTime = 100.0f;
  ShowHud(GameMode::CLASSIC_MODE);
  UIManager::ShowUI(UIType::FlyKill);
  auto* notice = UIManager::GetUI<FlyKill>(UIType::FlyKill);
  ASSERT_NE(notice, nullptr);
  // The first name goes to n3 and the second to n2. The flag is what isPlayer() reports until the
  // notice is hidden.
  notice->SetData("Bot3", "You", true);
  EXPECT_EQ(TextOf(*notice->component(), "n3"), "Bot3");
  EXPECT_EQ(TextOf(*notice->component(), "n2"), "You");
  EXPECT_TRUE(notice->isPlayer());
  // Step passes its clock to the HUD only, so the notice's own per-frame update is called here
  // directly.
  auto tick = [&](float dt) {
    time.BeginFrame(dt);
    notice->OnUpdateGameTime(services->mainEntity, true);
  };
  // Twenty-nine ticks make 2.9 s, just inside the limit, and the tick of 0.15 s after them brings
  // the total to 3.05 s.
  for (int i = 0; i < 29; ++i) tick(0.1f);
  EXPECT_TRUE(notice->IsShow());
  tick(0.15f);
  EXPECT_FALSE(notice->IsShow());
  // Hiding also clears the flag and the elapsed delay, so the next notice starts from zero.
  EXPECT_FALSE(notice->isPlayer());
  EXPECT_FLOAT_EQ(notice->delay(), 0.0f);
}

TEST_F(RoundOverlaysTest, AFlyingCoinFadesInFliesAndReturnsToThePool) {
  auto* coin = services->poolService->SpawnUI<FlyMoney>("FlyMoney");
  ASSERT_NE(coin, nullptr) << "FlyMoney is registered with the pool by name";
  coin->DoShow();
  coin->SetData("1", {100, 100}, {500, 300}, 0.6f);
  EXPECT_EQ(coin->component()->GetChild("n1")->AsLoader()->url(), "ui://48zcuii6atpjwyca");
  // The coin is moved by the root's update alone, so the root is stepped directly without a game
  // frame. The checks fall at 0.5 s, at 0.8 s when the coin is under way, and at 1.1 s when it has
  // arrived.
  root.Update(0.5f);
  EXPECT_EQ(coin->component()->position(), (engine::Vector2{100, 100})) << "waits first";
  EXPECT_NEAR(coin->component()->alpha(), 0.5f, 1e-4);
  root.Update(0.3f);
  EXPECT_GT(coin->component()->x(), 100.0f);
  EXPECT_LT(coin->component()->x(), 500.0f);
  root.Update(0.3f);
  EXPECT_FALSE(coin->IsShow());
  EXPECT_EQ(coin->component()->position(), (engine::Vector2{500, 300}));
  // Getting the same pointer from the next spawn proves that the finished coin went back to the
  // pool by itself.
  EXPECT_EQ(services->poolService->SpawnUI<FlyMoney>("FlyMoney"), coin) << "back in the pool";
}

TEST_F(RoundOverlaysTest, TheLoadingScreenSetsHowLongTheArenaWaits) {
  struct Case {
    GameMode mode;
    const char* form;
    float seconds;
  };
  // One screen for the run: the long form only at its first classic show.
  const Case cases[] = {{GameMode::CLASSIC_MODE, "Component8", 6.0f},
                        {GameMode::CLASSIC_MODE, "Loading_8", 2.0f},
                        {GameMode::CHAO_MODE, "Loading_8", 2.0f}};
  for (const Case& c : cases) {
    profile().mode = c.mode;
    UIManager::ShowUI(UIType::GameLoadingView);
    auto* loading = UIManager::GetUI<GameLoadingView>(UIType::GameLoadingView);
    EXPECT_EQ(loading->form(), c.form);
    // The screen writes its duration into the profile when shown: 6 s for the long form and 2 s
    // for the short one.
    EXPECT_FLOAT_EQ(profile().loadingShowTime, c.seconds) << c.form;
    EXPECT_TRUE(loading->component()->visible());
    EXPECT_EQ(loading->component()->width(), root.width()) << "full screen";
    UIManager::HideUI(UIType::GameLoadingView);
    EXPECT_FALSE(loading->component()->visible());
  }

  // The screen remembers that it has been shown, so only a new one can test a run that begins in
  // chaos mode.
  UIManager::ResetRegistry();
  profile().mode = GameMode::CHAO_MODE;
  UIManager::ShowUI(UIType::GameLoadingView);
  EXPECT_FLOAT_EQ(profile().loadingShowTime, 2.0f) << "a chaos start uses the short form at once";
}

TEST_F(RoundOverlaysTest, TheNoNetworkScreenCoversEverythingUntilHidden) {
  profile().roundPlayTime = 100.0f;
  ShowHud(GameMode::CLASSIC_MODE);
  UIManager::ShowUI(UIType::DisconnectView);
  auto* screen = UIManager::GetUI<DisconnectView>(UIType::DisconnectView);
  ASSERT_NE(screen, nullptr);
  // Later children lie above earlier ones, so the last index means that nothing covers the screen.
  EXPECT_EQ(root.GetChildIndex(*screen->component()), root.numChildren() - 1) << "on top";
  // The hit at the centre may be an element deep inside the screen, so the loop climbs through the
  // parents until it meets the screen's own component or runs out of them.
  const engine::UIElement* hit = root.HitTest({640, 360});
  while (hit != nullptr && hit != screen->component()) hit = hit->parent();
  EXPECT_EQ(hit, screen->component()) << "presses do not reach the round";
  UIManager::HideUI(UIType::DisconnectView);
  EXPECT_FALSE(screen->component()->visible());
}

TEST_F(RoundOverlaysTest, TheLevelUpScreenGrantsTheNewLevelsReward) {
  struct Case {
    int level;
    const char* followUp;
    int money;     // coins added
    int tankOwned; // a tank granted, 0 none
    const char* picture;
  };
  const Case cases[] = {{2, "UPGRADE", 1000, 0, nullptr},
                        {3, "TANK", 0, 2, "Images/Tank/2"},
                        {4, "BULLET", 0, 0, "Images/b12"},
                        {7, "CHAOSPLAY", 0, 0, "ui://48zcuii6spx8wy8r"},
                        {12, "TANK", 0, 6, "Images/Tank/6"}};
  for (const Case& c : cases) {
    // Each level gets a newly built screen, so no text, picture or follow-up can remain from the
    // previous case.
    UIManager::ResetRegistry();
    LocalGameData& data = profile().localData;
    data.PlayerLevel = c.level;
    // The profile is kept through all the cases, so the coins are compared as a difference from
    // the balance before this show.
    const int money = data.Money;
    UIManager::ShowUI(UIType::LevelUpView);
    auto* screen = UIManager::GetUI<LevelUpView>(UIType::LevelUpView);
    // PlayerLevel already holds the level reached, and SetData is given the one before it. The two
    // labels show that pair, for example Level 2 and Level 3.
    screen->SetData(c.level - 1);
    EXPECT_EQ(screen->homeType(), c.followUp) << c.level;
    EXPECT_EQ(data.Money - money, c.money) << c.level;
    if (c.tankOwned != 0) {
      EXPECT_TRUE(profile().HasOwnTank(c.tankOwned)) << c.level;
      // A granted tank is also made the current choice, not just added to the owned ones.
      EXPECT_EQ(data.LastTankID, c.tankOwned);
    }
    if (c.picture != nullptr) {
      EXPECT_EQ(screen->component()->GetChildByPath("n23.n13")->AsLoader()->url(), c.picture) << c.level;
    }
    EXPECT_EQ(TextOf(*screen->component(), "n6"), "Level " + std::to_string(c.level - 1));
    EXPECT_EQ(TextOf(*screen->component(), "n7"), "Level " + std::to_string(c.level));
    EXPECT_FALSE(screen->component()->GetChild("n22")->visible()) << "the equip button stays hidden";
  }
  // Resetting the registry drops screens but not the profile, so the shell given in the level 4
  // pass is still owned here.
  EXPECT_TRUE(profile().HasOwnBullet(2)) << "level 4 gave shell 2";
}

// The reward screen's one button answers Enter and Escape alike, so a keyboard player is not
// stuck on it.
TEST_F(RoundOverlaysTest, EnterAndEscapePressTheRewardsButton) {
  for (ScreenKey key : {ScreenKey::Enter, ScreenKey::Escape}) {
    UIManager::ResetRegistry();
    profile().localData.PlayerLevel = 7;
    profile().playerData.ID = 1;
    // The first key leaves the game in NEWPLAY, so the state is put back to RESULT. Otherwise the
    // check for the second key would hold even if the key did nothing.
    controller->setGameState(GameState::RESULT);
    UIManager::ShowUI(UIType::LevelUpView);
    auto* screen = UIManager::GetUI<LevelUpView>(UIType::LevelUpView);
    screen->SetData(6);
    ASSERT_TRUE(screen->IsShow());
    EXPECT_TRUE(ScreenKeys::Press(key));
    EXPECT_EQ(controller->gameState(), GameState::NEWPLAY) << "the follow-up was pressed";
    EXPECT_FALSE(screen->IsShow());
  }
}

TEST_F(RoundOverlaysTest, TheLevelSevenFollowUpStartsAChaosRound) {
  profile().localData.PlayerLevel = 7;
  profile().playerData.ID = 1;
  UIManager::ShowUI(UIType::LevelUpView);
  auto* screen = UIManager::GetUI<LevelUpView>(UIType::LevelUpView);
  screen->SetData(6);
  EXPECT_EQ(TextOf(*screen->component()->GetChild("n28")->AsComponent(), "n4"), "Play");
  // The fixture starts in classic mode, so the chaos mode checked next can only come from this
  // click, which also closes the screen and starts the round.
  screen->component()->GetChild("n28")->Click();
  EXPECT_EQ(profile().mode, GameMode::CHAO_MODE);
  EXPECT_EQ(controller->gameState(), GameState::NEWPLAY);
  EXPECT_FALSE(screen->IsShow());
}

}  // namespace
