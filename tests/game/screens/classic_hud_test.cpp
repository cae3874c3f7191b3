// The classic HUD: the round clock and its last ten seconds, the periodic refresh with the
// leaderboard, the power-up list and the fire-button fill.

#include <string>
#include <vector>

#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/screens/time_over_view.h"
#include "game/screens/tool_list.h"
#include "game/screens/ui_manager.h"
#include "round_screens_fixture.h"

namespace {

using ClassicHudTest = RoundScreensTest;

TEST_F(ClassicHudTest, TheClockCountsDownAndShowsTheLastTenSeconds) {
  struct Case {
    float left;             // seconds on the clock before the frame
    float frame;            // the frame's length
    const char* clock;      // the clock text after it
    bool countdown;         // the last-ten-seconds screen is up
    const char* countdownNumber;
  };
  // The clock drops the fraction: 180 - 0.5 = 179.5 shows as 02:59. The countdown goes by the same
  // whole seconds, so 11.1 left is still without it while 10.9 already shows "10". The zero-length
  // frame keeps 10.9 exactly as set.
  const Case cases[] = {
      {180.0f, 0.5f, "02:59", false, ""},
      {125.4f, 0.2f, "02:05", false, ""},
      {11.2f, 0.1f, "00:11", false, ""},
      {10.9f, 0.0f, "00:10", true, "10"},
      {5.05f, 0.1f, "00:04", true, "4"},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty registry, otherwise a countdown screen opened by one case
    // could still be found by the next.
    UIManager::ResetRegistry();
    profile().state = PlayerState::PLAYING;
    // The time is set before the HUD is shown, and the single step below then takes the frame off
    // it.
    profile().roundPlayTime = c.left;
    RoundHud* hud = ShowHud(GameMode::CLASSIC_MODE);
    ASSERT_NE(hud, nullptr);
    auto* classic = dynamic_cast<ClassicGameView*>(hud);
    ASSERT_NE(classic, nullptr) << "the classic mode hosts the classic HUD";
    Step(c.frame);
    EXPECT_EQ(classic->clockText()->text(), c.clock) << c.left;
    auto* over = UIManager::GetUI<TimeOverView>(UIType::TimeOverView);
    // The screen may not exist at all when no countdown is due, so a missing screen and a hidden
    // one both count as no countdown.
    EXPECT_EQ(over != nullptr && over->IsShow(), c.countdown) << c.left;
    if (c.countdown) {
      EXPECT_EQ(TextOf(*over->countdown(), "n0"), c.countdownNumber) << c.left;
      EXPECT_GT(classic->clockText()->color().r, 0.9f);
      EXPECT_LT(classic->clockText()->color().g, 0.5f) << "red in the last ten seconds";
    }
    // The countdown is display only: with time left the round goes on and the player is not
    // destroyed.
    EXPECT_EQ(profile().state, PlayerState::PLAYING) << c.left;
    EXPECT_FALSE(player->hasDestroyed()) << c.left;
  }
}

TEST_F(ClassicHudTest, TheClockAtZeroEndsTheRoundAndStopsCounting) {
  profile().state = PlayerState::PLAYING;
  profile().lifeCount = 1;
  // Starts at zero so that the 1.0 checked later must have been written when the time ran out.
  profile().deadDelay = 0.0f;
  // After the step 0.3 seconds would remain, but that is already whole second zero, so the round
  // ends and the clock is set to exactly 0 rather than left at 0.3.
  profile().roundPlayTime = 0.4f;
  // A pending hit is planted so the test can see that time-up removes it along with destroying the
  // player.
  player->AddUnderAttack(5, 0);
  ShowHud(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(services->uiManager->fireJoyStic->active()) << "the HUD's show enables the sticks";
  Step(0.1f);

  EXPECT_EQ(profile().state, PlayerState::DEAD);
  EXPECT_FLOAT_EQ(profile().roundPlayTime, 0.0f);
  EXPECT_EQ(profile().lifeCount, 0) << "no life is left to revive";
  EXPECT_FLOAT_EQ(profile().deadDelay, 1.0f);
  ASSERT_TRUE(player->hasDestroyed());
  EXPECT_FALSE(player->hasUnderAttack());
  auto* over = UIManager::GetUI<TimeOverView>(UIType::TimeOverView);
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->component()->GetChild("n1")->visible()) << "the time-up banner shows";
  EXPECT_TRUE(over->component()->GetChild("n2")->visible());
  // Time-up reuses the countdown's screen: the banner parts become visible and the number is
  // hidden.
  EXPECT_FALSE(over->countdown()->visible());
  EXPECT_FALSE(services->uiManager->fireJoyStic->active()) << "the sticks are off at time-up";

  // Dead: the clock no longer runs.
  Step(1.0f);
  // A clock that still ran would be at -1 after this one-second step.
  EXPECT_FLOAT_EQ(profile().roundPlayTime, 0.0f);
  // Showing the HUD again draws the clock from the stored time, which proves that zero is printed
  // as 00:00.
  auto* hud = dynamic_cast<ClassicGameView*>(ShowHud(GameMode::CLASSIC_MODE));
  EXPECT_EQ(hud->clockText()->text(), "00:00");
}

TEST_F(ClassicHudTest, TheRefreshShowsThePlayerAndSixLeaderboardRows) {
  TempTankData& me = profile().playerData;
  me.UserName = "Ace";
  me.Level = 4;
  me.Kill = 3;
  me.Score = 70;
  me.CurrentExp = 25;
  me.NextLevelExp = 400;
  // The leaderboard holds pointers to these entries, so the vector gets its full size here and
  // must not grow afterwards; a reallocation would leave the pointers dangling.
  std::vector<TempTankData> others(6);
  for (int i = 0; i < 6; ++i) {
    others[static_cast<std::size_t>(i)].UserName = "Bot" + std::to_string(i);
    // Scores run 600, 500 and so on down to 100, which puts the player's 70 in seventh place.
    others[static_cast<std::size_t>(i)].Score = 600 - 100 * i;
    map.ranked.push_back(&others[static_cast<std::size_t>(i)]);
  }
  map.ranked.push_back(&me);  // seventh
  profile().roundPlayTime = 100.0f;
  RoundHud* hud = ShowHud(GameMode::CLASSIC_MODE);  // the show refreshes once
  engine::UIComponent& c = *hud->component();

  EXPECT_EQ(TextOf(c, "n26"), "4");
  EXPECT_EQ(TextOf(c, "n27"), "3");
  EXPECT_EQ(TextOf(c, "n28"), "70");
  EXPECT_DOUBLE_EQ(c.GetChild("n104")->AsProgressBar()->max(), 400.0);
  EXPECT_DOUBLE_EQ(c.GetChild("n104")->AsProgressBar()->value(), 25.0);
  // The list stops at six rows, so the seventh-ranked player is not among them; rank, name and
  // score appear in separate fields instead.
  EXPECT_EQ(hud->listData().size(), 6u);
  EXPECT_EQ(c.GetChild("n124")->AsList()->numItems(), 6);
  EXPECT_EQ(TextOf(c, "n108"), "7") << "a player ranked seventh still sees the rank";
  EXPECT_EQ(profile().roundRank, 7);
  EXPECT_EQ(TextOf(c, "n55"), "Ace");
  EXPECT_EQ(TextOf(c, "n80"), "70");

  // The player climbs to second place: the next refresh redraws the rows.
  me.Score = 550;
  // The test orders the board itself, 550 falling between 600 and 500. Going from six rows to four
  // also checks that surplus rows are removed.
  map.ranked = {&others[0], &me, &others[1], &others[2]};
  // The refresh is called directly, so the result does not depend on when the periodic one falls
  // due.
  hud->OnUpdateGameViewUI(services->mainEntity, player, nullptr);
  engine::UIList& list = *c.GetChild("n124")->AsList();
  ASSERT_EQ(list.numItems(), 4);
  struct Row {
    const char* name;
    const char* back;
    bool green;
  };
  // The first two places have backgrounds of their own and later ones share ph-3. The player in
  // second keeps ph-2, so there only the green name marks the player's row.
  const Row rows[] = {{"Bot0", "ui://caozuo/ph-1", false},
                      {"Ace", "ui://caozuo/ph-2", true},
                      {"Bot1", "ui://caozuo/ph-3", false},
                      {"Bot2", "ui://caozuo/ph-3", false}};
  for (int i = 0; i < 4; ++i) {
    engine::UIComponent* item = list.GetChildAt(i)->AsComponent();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(TextOf(*item, "n4"), rows[i].name);
    EXPECT_EQ(item->GetChild("n0")->AsLoader()->url(), rows[i].back) << i;
    EXPECT_EQ(item->GetChild("n2")->AsLoader()->url(), "ui://caozuo/" + std::to_string(i + 1));
    // Green is told from the other names by its lower red channel alone.
    const bool green = item->GetChild("n4")->AsText()->color().r < 0.9f;
    EXPECT_EQ(green, rows[i].green) << rows[i].name;
  }
  EXPECT_EQ(TextOf(c, "n108"), "2");

  // A player ranked lower than second in a long board gets the player's own row colour.
  map.ranked = {&others[0], &others[1], &me};
  hud->OnUpdateGameViewUI(services->mainEntity, player, nullptr);
  EXPECT_EQ(list.GetChildAt(2)->AsComponent()->GetChild("n0")->AsLoader()->url(),
            "ui://caozuo/ph-4");

  // A destroyed player is not refreshed.
  player->AddDestroyed(true);
  // Kill goes from 3 to 9 after the destruction; the field must still read 3, since the refresh
  // leaves a destroyed player's numbers as they were.
  me.Kill = 9;
  hud->OnUpdateGameViewUI(services->mainEntity, player, nullptr);
  EXPECT_EQ(TextOf(c, "n27"), "3");
}

TEST_F(ClassicHudTest, ThePowerUpListFollowsThePlayersTimedPowerUps) {
  profile().state = PlayerState::PLAYING;
  profile().roundPlayTime = 100.0f;
  RoundHud* hud = ShowHud(GameMode::CLASSIC_MODE);
  ToolList& tools = *hud->toolList();
  Step(0.1f);
  EXPECT_TRUE(tools.items().empty());

  // The first number becomes the bar's maximum and the second its value, so this bar reads 4 of
  // 10.
  player->AddSpeedTool(10.0f, 4.0f, 1.0f);
  // Picked up second but expected first in the list, which shows that the order is fixed by kind.
  player->AddMutiWeaponTool(8.0f, 6.0f, 1.0f);
  Step(0.1f);
  ASSERT_EQ(tools.items().size(), 2u);
  EXPECT_EQ(tools.items()[0].kind, ToolList::Kind::MutiWeapon) << "display order, not pickup order";
  EXPECT_EQ(tools.items()[1].kind, ToolList::Kind::Speed);
  engine::UIList& list = *hud->component()->GetChild("n140")->AsList();
  ASSERT_EQ(list.numItems(), 2);
  engine::UIComponent* speed = list.GetChildAt(1)->AsComponent();
  EXPECT_EQ(speed->GetChild("n0")->AsLoader()->url(), "ui://caozuo/buff_z_speed");
  EXPECT_DOUBLE_EQ(speed->GetChild("n1")->AsProgressBar()->max(), 10.0);
  EXPECT_DOUBLE_EQ(speed->GetChild("n1")->AsProgressBar()->value(), 4.0);

  // Nothing tells the list about the removal; it notices on the next step by looking at the player
  // again.
  player->RemoveMutiWeaponTool();
  Step(0.1f);
  ASSERT_EQ(tools.items().size(), 1u);
  EXPECT_EQ(list.numItems(), 1);

  player->AddDestroyed(true);
  // Refresh is called directly here, so the empty result comes from the list's own check of the
  // player.
  tools.Refresh();
  EXPECT_TRUE(tools.items().empty()) << "a destroyed player shows no power-ups";
}

TEST_F(ClassicHudTest, TheFireButtonShowsTheReloadStillToGo) {
  profile().state = PlayerState::PLAYING;
  profile().roundPlayTime = 100.0f;
  // The fill is the remaining reload divided by this delay: 1.5 / 2.0 = 0.75, and 0 once the
  // reload is over.
  profile().playerData.AttackDelay = 2.0f;
  ShowHud(GameMode::CLASSIC_MODE);
  UIManager& ui = *services->uiManager;
  ASSERT_NE(ui.buttonPer, nullptr) << "the HUD made the fire-button indicators";
  ASSERT_NE(ui.attackImage, nullptr);
  EXPECT_FLOAT_EQ(ui.attackImage->alpha(), 0.0f) << "ready to fire at the show";

  // The player may already have a fire component, and the test needs one with a known remaining
  // time.
  if (player->hasFire()) player->RemoveFire();
  player->AddFire(AttackState::OVER, 1.5f);
  Step(0.1f);
  EXPECT_NEAR(ui.buttonPer->value(), 0.75, 1e-6);
  // The indicator image is opaque while a reload runs and fully transparent when the gun is ready,
  // so its alpha works as an on/off switch beside the fill.
  EXPECT_FLOAT_EQ(ui.attackImage->alpha(), 1.0f);

  player->ReplaceFire(AttackState::OVER, 0.0f);
  Step(0.1f);
  EXPECT_DOUBLE_EQ(ui.buttonPer->value(), 0.0);
  EXPECT_FLOAT_EQ(ui.attackImage->alpha(), 0.0f);
}

TEST_F(ClassicHudTest, TheSticksShowWhereTheKitHasThemWhileTheRoundsScreenIs) {
  profile().state = PlayerState::PLAYING;
  profile().roundPlayTime = 100.0f;
  ShowHud(GameMode::CLASSIC_MODE);
  Step(0.1f);
  // The stick elements are looked up from the root, not from the HUD's component.
  engine::UIElement* base = root.FindDescendant("stickBase0");
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->onScreen()) << "the driving stick is drawn";
  // The kit gives the centre in screen coordinates while elements are placed in UI units, so it is
  // converted before comparing, with half a unit allowed for rounding.
  const engine::Vector2 centre = Kit().direction().view().baseCentre;
  EXPECT_NEAR(base->x(), root.ScreenToUI(centre).x, 0.5f);
  EXPECT_FALSE(root.FindDescendant("stickBase2")->onScreen()) << "no missile stick in classic";

  UIManager::HideUI(UIType::GameView);
  // The element found earlier is still there after the hide; only its being on screen changes.
  EXPECT_FALSE(base->onScreen()) << "the sticks go with the round's screen";
}

}  // namespace
