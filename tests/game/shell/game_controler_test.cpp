/*
 * Runs the whole started game through its root controller: each test prepares the profile, ads,
 * clock or network, sets a game state and checks what that state's entry action did to screens,
 * music, profile and log. An entry action can move on to a further state within the same call, as
 * OVER does when it goes to RESULT. The loops over cases reuse one controller, so they reset
 * whatever an earlier case could have left behind.
 */
#include "game/shell/game_controler.h"

#include <gtest/gtest.h>

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/error.h"
#include "game/ads/ad_service.h"
#include "game/entity/game_event_systems.h"
#include "game/presentation/sound_service.h"
#include "shell_fixture.h"

namespace {

using StartUpTest = ShellFixture;

TEST_F(StartUpTest, ReachesInitWithEverythingInPlace) {
  EXPECT_EQ(controller->gameState(), GameState::INIT);
  EXPECT_TRUE(controller->IsInited);
  EXPECT_TRUE(Shown(UIType::HomePage));

  // The container is published and reachable both ways.
  Contexts& contexts = Contexts::sharedInstance();
  ASSERT_TRUE(contexts.meta.hasServices());
  // The published service container must be the very object the controller holds, not a second
  // one, and it must point back to this controller.
  EXPECT_EQ(contexts.meta.services()->instance, controller->service);
  EXPECT_EQ(controller->service->gameControler, controller);
  // These pointers are asserted because a null one would make the later checks meaningless or
  // crash them.
  ASSERT_NE(controller->service->soundService, nullptr);
  ASSERT_NE(controller->service->adService, nullptr);
  ASSERT_NE(controller->service->mainEntity, nullptr);
  EXPECT_TRUE(controller->service->mainEntity->isMainEntity());

  // Configuration overrides, tables and profile.
  EXPECT_EQ(controller->config->ChaosModeUnlockLevel, 7);
  EXPECT_EQ(controller->config->TeamModeUnlockLevel, -1);
  EXPECT_TRUE(GameConfig::IsMobile);
  EXPECT_FALSE(controller->config->IsDebugMode);
  EXPECT_EQ(controller->config->tankDataDict.size(), 6u);
  EXPECT_FALSE(profile().TaskUIDPool.empty());
  EXPECT_EQ(profile().nameid, controller->config->NameID);
  EXPECT_EQ(profile().localData.Money, 1000);
  EXPECT_EQ(profile().localData.LoginTimes, 1);
  EXPECT_TRUE(Logged("GameInfo", "AppType", "PC"));

  // The three groups in their fixed order.
  ASSERT_NE(controller->_systems, nullptr);
  ASSERT_EQ(controller->_systems->size(), 3);
  // A cast gives null if a group of another type sits at that place, so the assertion below checks
  // type and position together.
  auto* input = dynamic_cast<engine::ecs::Feature*>(controller->_systems->system(0));
  auto* machine = dynamic_cast<engine::ecs::Feature*>(controller->_systems->system(1));
  auto* events = dynamic_cast<GameEventSystems*>(controller->_systems->system(2));
  ASSERT_TRUE(input && machine && events);
  EXPECT_EQ(input->name(), "Input Systems");
  EXPECT_EQ(machine->name(), "Machine Systems");
  EXPECT_EQ(events->size(), 12);
}

TEST_F(StartUpTest, PreloadsOneShellIconPerFrameInShopOrder) {
  // The first entry is preloaded at start-up and the second at the end of that frame; from then
  // on one per frame.
  ASSERT_EQ(preloaded.size(), 2u);
  EXPECT_EQ(preloaded[0], "Prefabs/BulletUI/bullet_icon_1|UI_1");
  // Two icons are loaded before the test body begins, so two frames bring the count to 2 + 2 = 4.
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(preloaded.size(), 4u);
  EXPECT_EQ(preloaded[3], "Prefabs/BulletUI/bullet_icon_4|UI_4");
  // Far more frames than needed: the count must stop at the table's size without loading anything
  // twice. By now at most 2 + 2 + 40 = 44 icons could be loaded, so a larger table needs more
  // frames here.
  for (int i = 0; i < 40; ++i) loop.RunFrame();
  EXPECT_EQ(preloaded.size(), controller->config->bulletShopDataDict.size());
}

TEST_F(StartUpTest, SettingTheSameStateAgainRunsItsActionAgain) {
  controller->setGameState(GameState::NEWPLAY);
  // The first entry left CHECK_MAP behind. Putting the state back to IDLE makes the check below
  // prove that the second entry did the work.
  profile().state = PlayerState::IDLE;
  controller->setGameState(GameState::NEWPLAY);
  EXPECT_EQ(profile().state, PlayerState::CHECK_MAP);
  EXPECT_EQ(entered, (std::vector<GameState>{GameState::NEWPLAY, GameState::NEWPLAY}));
}

using EntryActionTest = ShellFixture;

TEST_F(EntryActionTest, NewPlaySetsLivesByModeAndStartsLoading) {
  struct Case {
    GameMode mode;
    bool tryTank;
    int lives;
    const char* tankEvent;
  };
  const Case cases[] = {{GameMode::CLASSIC_MODE, false, 1, "PlayTank"},
                        {GameMode::CHAO_MODE, true, 3, "TryTank"}};
  for (const auto& c : cases) {
    // Drops earlier log entries, so a case cannot pass on an event logged by the one before it.
    ZUVUtility::ZUVLogEventManager::ClearHistory();
    profile().mode = c.mode;
    profile().IsTryTankPlay = c.tryTank;
    // The tank's ID is what the log entry carries, as the text 2.
    profile().playerData.ID = 2;
    // The previous case ends in CHECK_MAP, so without this reset the last check would hold even if
    // nothing ran.
    profile().state = PlayerState::IDLE;
    controller->setGameState(GameState::NEWPLAY);
    EXPECT_EQ(profile().lifeCount, c.lives);
    EXPECT_TRUE(Logged("GameInfo", c.tankEvent, "2")) << c.tankEvent;
    EXPECT_TRUE(Shown(UIType::GameLoadingView));
    EXPECT_FALSE(Shown(UIType::HomePage));
    EXPECT_EQ(profile().state, PlayerState::CHECK_MAP);
  }
}

TEST_F(EntryActionTest, WithoutNetworkARoundDoesNotStart) {
  engine::Platform::SetNetworkReachable(false);
  for (GameState state : {GameState::NEWPLAY, GameState::REPLAY}) {
    // A count that neither mode starts with (classic gives 1, chaos 3), so an unchanged 5 shows
    // that the lives were not set.
    profile().lifeCount = 5;
    profile().state = PlayerState::IDLE;
    controller->setGameState(state);
    // The game state still changes; what is held back is the rest of the entry action, meaning
    // lives, player state and loading screen.
    EXPECT_EQ(controller->gameState(), state);
    EXPECT_TRUE(Shown(UIType::DisconnectView));
    EXPECT_EQ(profile().lifeCount, 5);
    EXPECT_EQ(profile().state, PlayerState::IDLE);
    EXPECT_FALSE(Shown(UIType::GameLoadingView));
  }
  // The disconnect screen opened once, not again while it was up.
  EXPECT_EQ(UIManager::GetUI(UIType::DisconnectView)->showCount(), 1);
}

TEST_F(EntryActionTest, PlayingStartsMusicAndShowsTheRoundScreen) {
  // Casting to a reference throws if the fixture ever uses another backend, instead of letting the
  // sound checks read nothing.
  auto& silent = dynamic_cast<engine::SilentAudioBackend&>(audio.backend());
  controller->setGameState(GameState::NEWPLAY);
  // Goes through the states in the order of a real round, so the loading screen is up before
  // READY_START has to close it.
  controller->setGameState(GameState::READY_START);
  EXPECT_FALSE(Shown(UIType::GameLoadingView));
  controller->setGameState(GameState::PLAYING);
  EXPECT_TRUE(Shown(UIType::GameView));
  EXPECT_EQ(profile().state, PlayerState::PLAYING);
  EXPECT_TRUE(controller->service->soundService->bgmPlaying);
  EXPECT_EQ(silent.playingLoopCount(), 1u);
  // Guards the calls to back below, which are undefined on an empty list.
  ASSERT_FALSE(silent.events().empty());
  EXPECT_EQ(silent.events().back().kind, engine::AudioEventKind::LoopStarted);
  EXPECT_EQ(silent.events().back().clip, "Sounds/bgm3");
}

TEST_F(EntryActionTest, ReturningHomeResetsTheScreensAndOpensTheTarget) {
  struct Case {
    GameState state;
    UIType target;
  };
  const Case cases[] = {{GameState::BULLETSHOP, UIType::BulletShopView},
                        {GameState::UPGRADE, UIType::TankUpgradeView},
                        {GameState::TASK, UIType::TaskView},
                        {GameState::PLAYERINFO, UIType::PlayerInfoView}};
  for (const auto& c : cases) {
    // Starts each case from a running round with music and the round screen, then adds a result
    // screen, so there is something to reset.
    controller->setGameState(GameState::PLAYING);
    UIManager::ShowUI(UIType::ResultView);
    controller->setGameState(c.state);
    EXPECT_TRUE(Shown(c.target));
    // The home page stays visible under the target screen; the target is opened on top of it and
    // does not replace it.
    EXPECT_TRUE(Shown(UIType::HomePage));
    for (UIType hidden : {UIType::GameView, UIType::ResultView, UIType::LevelUpView,
                          UIType::ReLifeView, UIType::GameLoadingView, UIType::TimeOverView}) {
      EXPECT_FALSE(Shown(hidden)) << UITypeInfoOf(hidden).member;
    }
    EXPECT_EQ(profile().state, PlayerState::IDLE);
    EXPECT_FALSE(controller->service->soundService->bgmPlaying);
    // Closes the target so it is not still open in the next case.
    UIManager::HideUI(c.target);
  }
}

TEST_F(EntryActionTest, HomeOffersTheSignInOnlyAfterARoundAndWhenNotSignedInToday) {
  controller->setGameState(GameState::HOME);
  EXPECT_FALSE(Shown(UIType::SignView)) << "no round played yet";
  profile().playTimesToday = 1;
  controller->setGameState(GameState::HOME);
  EXPECT_TRUE(Shown(UIType::SignView)) << "never signed in";
  // Without this the screen opened by the previous step could still be up, and the last check
  // would fail for the wrong reason.
  UIManager::HideUI(UIType::SignView);
  profile().SaveLastLogin();
  controller->setGameState(GameState::HOME);
  EXPECT_FALSE(Shown(UIType::SignView)) << "signed in today";
}

TEST_F(EntryActionTest, ResultFoldsTheRoundAndAsksForAnInterstitialOnlyWhenDue) {
  struct Case {
    int playTimesBefore;  // lifetime rounds before this one
    int todayBefore;      // rounds finished this run before this one
    bool interstitialLoaded;
    double secondsSinceStart;  // how long after the ad service was built
    bool asked;
  };
  // The limits apply to the counts after this round is added. The first row gives 5 + 1 = 6 in all
  // and 2 + 1 = 3 today and is asked for; the second gives 4 + 1 = 5 in all and is not.
  const Case cases[] = {
      {5, 2, true, 100, true},    // 6 rounds, 3 today, loaded, pause over
      {4, 2, true, 100, false},   // only 5 rounds in all
      {5, 1, true, 100, false},   // only 2 today
      {5, 2, false, 100, false},  // nothing loaded
      {5, 2, true, 39, false},    // within 40 s of the service's start
  };
  for (const auto& c : cases) {
    ZUVUtility::ZUVLogEventManager::ClearHistory();
    UIManager::HideUI(UIType::ResultView);
    // Rebuilds the service's starting moment for each case. The clock goes back to zero first,
    // that time is stored as the last show, and only then does the clock move on, so the pause
    // measures exactly secondsSinceStart. With 39 the 40-second pause still holds; with 100 it is
    // over.
    engine::Clock::SetOffset(0);
    controller->service->adService->lastADPlayTime =
        static_cast<std::int32_t>(engine::Clock::NowSeconds());
    engine::Clock::SetOffset(c.secondsSinceStart);
    AdLoaded(false, c.interstitialLoaded);
    profile().localData.PlayTimes = c.playTimesBefore;
    profile().playTimesToday = c.todayBefore;
    // The log takes whole seconds with the fraction cut off, so 42.7 is written as 42, not 43.
    profile().playerData.TotalPlayTime = 42.7f;
    controller->setGameState(GameState::RESULT);
    // The log entry is the sign that an ad was asked for. Comparing it with the expected flag also
    // catches a request that should not have been made.
    EXPECT_EQ(Logged("Advertisement", "Interstitial_Show", "Screen_GameOver"), c.asked)
        << c.playTimesBefore << "/" << c.todayBefore;
    EXPECT_TRUE(Logged("Screen_GameOver", "GameTime_Round_Total", "42"));
    EXPECT_EQ(profile().localData.PlayTimes, c.playTimesBefore + 1);
    EXPECT_TRUE(Shown(UIType::ResultView));
    EXPECT_EQ(profile().state, PlayerState::IDLE);
    // A refused show must not leave the service waiting for an ad that never comes.
    EXPECT_FALSE(controller->service->adService->adPlaying);
  }
}

using RoundEndTest = ShellFixture;

// Entering OVER picks one of three ways on: offer a revive, offer extra coins, or go straight to
// the result. Lives above zero mean a death that may be revived, zero the last life, and -1 an
// abandoned round, which pays nothing. Both offers need a loaded rewarded ad.
TEST_F(RoundEndTest, DecisionsByModeLivesTimeAndRewardedAds) {
  enum class Outcome { Revive, Reward, Result };
  struct Case {
    const char* name;
    GameMode mode;
    int lives;
    float timeLeft;
    bool rewardedAds;
    Outcome outcome;
    // Whether the round's coins are worked out on entering OVER. A revive does not pay yet, since
    // the round may go on.
    bool paid;
  };
  // The classic rows at 31 and 30 seconds mark the edge: a revive needs more than 30 seconds left.
  // The chaos row with 5 seconds shows that the limit does not apply in that mode.
  const Case cases[] = {
      {"classic last life, ads", GameMode::CLASSIC_MODE, 0, 100, true, Outcome::Reward, true},
      {"classic last life, no ads", GameMode::CLASSIC_MODE, 0, 100, false, Outcome::Result, true},
      {"classic abandoned", GameMode::CLASSIC_MODE, -1, 100, true, Outcome::Result, false},
      {"classic death, 31 s left", GameMode::CLASSIC_MODE, 1, 31, true, Outcome::Revive, false},
      {"classic death, 30 s left", GameMode::CLASSIC_MODE, 1, 30, true, Outcome::Result, true},
      {"classic death, no ads", GameMode::CLASSIC_MODE, 1, 100, false, Outcome::Result, true},
      {"chaos death, 5 s left", GameMode::CHAO_MODE, 2, 5, true, Outcome::Revive, false},
      {"chaos death, no ads", GameMode::CHAO_MODE, 2, 100, false, Outcome::Result, true},
      {"chaos last life, ads", GameMode::CHAO_MODE, 0, 100, true, Outcome::Reward, true},
      {"chaos abandoned", GameMode::CHAO_MODE, -1, 100, false, Outcome::Result, false},
  };
  for (const auto& c : cases) {
    // Starts each case with fresh screens, so an offer opened by an earlier case is not mistaken
    // for this one's.
    UIManager::ResetRegistry();
    AdLoaded(true, c.rewardedAds);
    profile().mode = c.mode;
    profile().lifeCount = c.lives;
    // In this field the round's time counts as time left, as the classic edge at 30 seconds relies
    // on.
    profile().roundPlayTime = c.timeLeft;
    profile().roundRank = 2;
    profile().playerData.Kill = 3;
    profile().playerData.Score = 500;
    // A marker value: if it is still -7 afterwards, the round was not paid.
    profile().roundRounceMoeny = -7;
    // Worked out before the state change, from the same figures the entry action will find.
    int expectedMoney = profile().CacuMoney();
    UIManager::ShowUI(UIType::GameView);
    UIManager::ShowUI(UIType::TimeOverView);
    controller->setGameState(GameState::OVER);

    EXPECT_EQ(Shown(UIType::ReLifeView), c.outcome == Outcome::Revive) << c.name;
    EXPECT_EQ(Shown(UIType::ReWardView), c.outcome == Outcome::Reward) << c.name;
    // The result case has already left OVER by the time setGameState returns, while both offers
    // wait there for the player.
    EXPECT_EQ(controller->gameState() == GameState::RESULT, c.outcome == Outcome::Result) << c.name;
    EXPECT_EQ(profile().roundRounceMoeny, c.paid ? expectedMoney : -7) << c.name;
    EXPECT_FALSE(Shown(UIType::GameView)) << c.name;
    EXPECT_FALSE(Shown(UIType::TimeOverView)) << c.name;
  }
}

TEST_F(RoundEndTest, OverStopsMusicAndLogsTheSurvivalTime) {
  controller->setGameState(GameState::PLAYING);
  profile().mode = GameMode::CLASSIC_MODE;
  profile().lifeCount = 0;
  profile().isRelife = false;
  // Cut to whole seconds for the log, so 12.9 becomes 12.
  profile().playerData.PlayTime = 12.9f;
  controller->setGameState(GameState::OVER);
  EXPECT_FALSE(controller->service->soundService->bgmPlaying);
  EXPECT_TRUE(Logged("GameInfo", "Survive_Time_Revive", "12"));
}

// Entering OVER in this mode raises an engine error instead of choosing an outcome.
TEST_F(RoundEndTest, TheTeamModeHasNoRoundEnd) {
  profile().mode = GameMode::TEAM_3V3_MODE;
  EXPECT_THROW(controller->setGameState(GameState::OVER), engine::Error);
}

using PauseTest = ShellFixture;

// An application pause sends a running or starting round back to HOME. It leaves OVER and RESULT
// alone, as the round is already over there, and does nothing while an ad plays, since showing an
// ad can itself pause the application.
TEST_F(PauseTest, AbandonsARoundExceptAfterItEndedAtHomeOrDuringAnAd) {
  struct Case {
    GameState state;
    bool adPlaying;
    GameState after;
  };
  const Case cases[] = {
      {GameState::PLAYING, false, GameState::HOME},
      {GameState::UPGRADE, false, GameState::HOME},
      {GameState::READY_START, false, GameState::HOME},
      {GameState::OVER, false, GameState::OVER},
      {GameState::RESULT, false, GameState::RESULT},
      {GameState::HOME, false, GameState::HOME},
      {GameState::PLAYING, true, GameState::PLAYING},
  };
  for (const auto& c : cases) {
    // A classic death with time left and a rewarded ad ready stays in OVER (revive offer).
    AdLoaded(true, true);
    profile().mode = GameMode::CLASSIC_MODE;
    profile().lifeCount = 1;
    profile().roundPlayTime = 100;
    controller->setGameState(c.state);
    // Makes sure the entry action did not move on to another state, or the pause would be tested
    // from the wrong one.
    ASSERT_EQ(controller->gameState(), c.state);
    // Set after the state is entered, so that only the pause sees an ad in progress.
    controller->service->adService->adPlaying = c.adPlaying;
    // Sends the pause and then the return from it. The expected state must hold after both, so
    // coming back neither undoes the abandoning nor starts one.
    for (bool paused : {true, false}) {
      scenes.SendApplicationPause(paused);
      EXPECT_EQ(controller->gameState(), c.after) << GameStateName(c.state);
    }
    // Ends the pretended ad, which would otherwise shield the following case or the fixture's
    // shutdown.
    controller->service->adService->adPlaying = false;
  }
}

}  // namespace
