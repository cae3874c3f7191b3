/*
 * Runs the menu screens for tasks, sign-in, player info and settings inside a started game, and
 * checks what a claim or press leaves in the profile, on the screen and in the event log. Each
 * test sets the profile or stored preferences, opens its screen with Screen<T>, then acts through
 * element names or the screen's own methods. Where a bar has to move or a screen has to close
 * itself, Seconds runs the frames it needs. The clock is pinned before the game starts, so results
 * that depend on the day are the same in every run.
 */
#include "engine/core/clock.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "game/presentation/sound_service.h"
#include "game/screens/player_info_view.h"
#include "game/screens/re_ward_view3.h"
#include "game/screens/setting_view.h"
#include "game/screens/sign_view.h"
#include "game/screens/task_view.h"
#include "game/shell/services.h"
#include "screen_fixture.h"

namespace {

class MenuScreensTest : public ScreenFixture {
 protected:
  void SetUp() override {
    // The time is pinned before the base SetUp, because that call starts the game and whatever it
    // reads from the clock must already see the fixed value.
    engine::Clock::SetFixedTime(1'800'000'000);
    ScreenFixture::SetUp();
  }
  // Makes every task of the set claimable at its first step.
  void FillTaskCounters() {
    // All the counters are raised together, so a claim works whichever tasks the current set
    // holds.
    TaskData& t = profile().localData.TaskData;
    t.PlayTimes = t.KillMaxOneRound = t.LevelUpTimes = t.KillTotal = t.PlayTime = 100000;
    t.EarnCoin = t.RelifeTimes = t.ShotCount = t.TryTankCount = t.BulletUseCount = 100000;
  }
};

TEST_F(MenuScreensTest, ATaskClaimPaysTheStepAndMovesTheSetBar) {
  FillTaskCounters();
  auto& tasks = Screen<TaskView>(UIType::TaskView);
  const auto& list = profile().localData.TaskData.CurrentTaskUIDList;
  ASSERT_EQ(list.size(), 5u);
  int money = profile().localData.Money;
  int diamonds = profile().localData.Diamonds;
  tasks.ClaimTask(0);
  EXPECT_TRUE(tasks.barMoving());
  EXPECT_FALSE(ButtonOf(tasks, "tab0").enabled()) << "tabs wait for the bar";
  // A step can pay in coins or in diamonds, so a change in either balance counts as the payout.
  EXPECT_TRUE(money != profile().localData.Money || diamonds != profile().localData.Diamonds);
  std::string afterFirst = profile().localData.TaskData.CurrentTaskUIDList[0];

  // A claim while the bar moves does nothing.
  int moneyNow = profile().localData.Money;
  tasks.ClaimTask(1);
  EXPECT_EQ(profile().localData.Money, moneyNow);

  // Seconds(0.3f) runs 18 frames at 60 a second, enough for the bar to stop and the tabs to be
  // enabled again.
  Seconds(0.3f);
  EXPECT_FALSE(tasks.barMoving());
  EXPECT_TRUE(ButtonOf(tasks, "tab0").enabled());
  UserData::TaskBar bar = UserData::ParseTaskBar(profile().localData.TaskData.TotalTaskStr);
  // Five claims fill the bar, so one claim moves it by a fifth: the stored string must parse back
  // to a start of 0.2 and a reward step of 1.
  EXPECT_FLOAT_EQ(bar.start, 0.2f);
  EXPECT_EQ(bar.rewardStep, 1);
  EXPECT_TRUE(Logged("Screen_Task", "Task", "Click_Get_Button"));
  (void)afterFirst;
}

TEST_F(MenuScreensTest, FiveClaimsOpenTheBonusBoxWhichDealsAFreshSet) {
  FillTaskCounters();
  auto& tasks = Screen<TaskView>(UIType::TaskView);
  // The box is checked before each claim, so it must still be disabled after four. The wait is
  // needed because a claim made while the bar moves is ignored.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(ButtonOf(tasks, "box").enabled()) << i;
    tasks.ClaimTask(0);
    Seconds(0.3f);
  }
  ASSERT_TRUE(ButtonOf(tasks, "box").enabled());
  int money = profile().localData.Money;
  int diamonds = profile().localData.Diamonds;
  Press(tasks, "box");
  auto* popup = UIManager::GetUI<ReWardView3>(UIType::ReWardView3);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShow());
  std::string amount = TextOf(*popup, "amount");
  // The box pays either 1000 coins or 30 diamonds, and the balance that changed has to match the
  // amount on the popup.
  EXPECT_TRUE((amount == "+1000" && profile().localData.Money == money + 1000) ||
              (amount == "+30" && profile().localData.Diamonds == diamonds + 30))
      << amount;
  for (const std::string& entry : profile().localData.TaskData.CurrentTaskUIDList) {
    EXPECT_EQ(UserData::ParseTaskEntry(entry)->step, 0) << entry;
  }
  EXPECT_FALSE(ButtonOf(tasks, "box").enabled());
  EXPECT_DOUBLE_EQ(Find(tasks, "setbar").AsProgressBar()->value(), 0.0);
  Press(*popup, "close");
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(MenuScreensTest, EveryButtonOfTheSignInTakesTodaysRewardOnce) {
  for (const char* button : {"btn_close", "btn_ok", "day0"}) {
    SCOPED_TRACE(button);
    // Each button needs a player who has not signed in yet. Without a new registry and restored
    // login keys, the second pass would find today's reward already taken.
    UIManager::ResetRegistry();
    preferences.DeleteKey(UserData::LAST_LOGIN_KEY);
    preferences.SetInt(UserData::CONSECUTIVE_LOGIN_KEY, 0);
    auto& sign = Screen<SignView>(UIType::SignView);
    // claimable() gives the index of the day that can be taken, 0 for the first, and -1 when there
    // is none.
    ASSERT_EQ(sign.claimable(), 0);
    int money = profile().localData.Money;
    Press(sign, button);
    EXPECT_EQ(sign.claimable(), -1);
    EXPECT_EQ(profile().CheckLastLogIn(), 0);
    EXPECT_EQ(profile().GetConsecutiveLogInNum(), 1);
    EXPECT_GT(profile().localData.Money, money);
    int paid = profile().localData.Money;
    // No frame has run since the first press, so this one arrives before the screen has had time
    // to close itself.
    Press(sign, "btn_ok");
    EXPECT_EQ(profile().localData.Money, paid) << "a second click claims nothing";
    Seconds(0.5f);
    EXPECT_FALSE(sign.IsShow());
  }
}

TEST_F(MenuScreensTest, ALockedAvatarShowsItsLevelAndKeepsTheChoice) {
  auto& info = Screen<PlayerInfoView>(UIType::PlayerInfoView);
  ASSERT_EQ(profile().localData.CurrnetIconID, 0);
  info.Select(3);
  EXPECT_EQ(TextOf(info, "unlock"), "Level 10 to Unlock");
  EXPECT_TRUE(Find(info, "unlock").visible());
  EXPECT_EQ(profile().localData.CurrnetIconID, 0);

  // Owning avatar 3 is what unlocks it. The selection goes to 0 and back so that the lock is
  // judged again with the longer list.
  profile().localData.AvartarList.push_back(3);
  info.Select(0);
  info.Select(3);
  EXPECT_FALSE(Find(info, "unlock").visible());
  EXPECT_EQ(profile().localData.CurrnetIconID, 3);
  // Picture numbers are one above the avatar ids, so id 3 shows TX_4.
  EXPECT_EQ(Find(info, "big").AsLoader()->url(), "ui://caozuo/TX_4");
  EXPECT_NE(std::find(profile().localData.ClickAvartarList.begin(),
                      profile().localData.ClickAvartarList.end(), 3),
            profile().localData.ClickAvartarList.end());
  EXPECT_TRUE(Logged("Screen_Avartar", "Behavior", "Click_Avartar_3"));
}

TEST_F(MenuScreensTest, TheSoundSwitchTurnsEffectsAndMusicOffAndOn) {
  auto& settings = Screen<SettingView>(UIType::SettingView);
  SoundService& sound = *controller->service->soundService;
  ASSERT_TRUE(sound.soundEnabled);
  // One switch drives both effects and music, so the two flags are checked together after each
  // press.
  Press(settings, "btn_sound");
  EXPECT_FALSE(sound.soundEnabled);
  EXPECT_FALSE(sound.bgmPlaying);
  EXPECT_EQ(ButtonOf(settings, "btn_sound").icon(), SettingView::kSoundOff);
  Press(settings, "btn_sound");
  EXPECT_TRUE(sound.soundEnabled);
  EXPECT_TRUE(sound.bgmPlaying);
  EXPECT_TRUE(Logged("Screen_Set", "Behavior", "Click_Button_Sound_TurnOff"));
  Press(settings, "btn_help");
  EXPECT_TRUE(Shown(UIType::HelpView));
}

}  // namespace
