// The chaos HUD: the skill chooser takes queued offers one at a time and applies the one pressed;
// the lives and the second fire button.

#include <vector>

#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/screens/chao_game_view.h"
#include "game/screens/skill_chooser.h"
#include "game/screens/ui_manager.h"
#include "round_screens_fixture.h"

namespace {

// Adds chaos-mode setup to the round fixture, which supplies the player entity, the profile, the
// services and Step.
class ChaoHudTest : public RoundScreensTest {
 protected:
  // The state and the three lives are set before the HUD is shown because the show itself draws
  // them: the lives test reads "x3" without a step in between. The cast gives null when the mode
  // hosts some other HUD.
  ChaoGameView* Show() {
    profile().state = PlayerState::PLAYING;
    profile().lifeCount = 3;
    return dynamic_cast<ChaoGameView*>(ShowHud(GameMode::CHAO_MODE));
  }
  // Presses a chooser button the way the bot does: found by name in the shown layout.
  static void Press(ChaoGameView& hud, const char* name) {
    engine::UIElement* b = hud.component()->FindDescendant(name, true);
    // A failed assertion here leaves only this helper, not the calling test, so the test runs on
    // and its later checks fail as well.
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->touchable()) << name << " cannot be pressed now";
    b->Click();
  }
};

TEST(SkillChooserUrls, SkillsAndIconsMapBothWays) {
  struct Case {
    SkillData skill;
    const char* url;
  };
  const Case cases[] = {{SkillData::ATK, "ui://caozuo/jn0005"},
                        {SkillData::HP, "ui://caozuo/jn0003"},
                        {SkillData::ATKSPD, "ui://caozuo/jn0001"},
                        {SkillData::ATKRANGE, "ui://caozuo/jn0004"},
                        {SkillData::SPEED, "ui://caozuo/jn0002"},
                        {SkillData::CRIT, "ui://caozuo/jn0006"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SkillChooser::UrlOf(c.skill), c.url);
    EXPECT_EQ(SkillChooser::SkillOf(c.url), c.skill) << c.url;
  }
  // The fallbacks differ by direction: a value outside the table gives an empty url, while an
  // unknown url gives HP. A result of HP from SkillOf therefore does not prove that the url was
  // known.
  EXPECT_EQ(SkillChooser::UrlOf(static_cast<SkillData>(6)), "");
  EXPECT_EQ(SkillChooser::SkillOf("ui://caozuo/unknown"), SkillData::HP);
}

TEST_F(ChaoHudTest, OffersOpenOneASecondAndThePressedSkillIsApplied) {
  ChaoGameView* hud = Show();
  ASSERT_NE(hud, nullptr) << "the chaos mode hosts the chaos HUD";
  SkillChooser& chooser = *hud->skillChooser();
  // Buttons follow the order inside an offer, so in the first one button 0 is ATK, button 1 is
  // SPEED and button 2 is HP.
  profile().SkillList = {{SkillData::ATK, SkillData::SPEED, SkillData::HP},
                         {SkillData::CRIT, SkillData::ATKRANGE, SkillData::ATKSPD}};
  Step(0.5f);
  EXPECT_FALSE(chooser.IsShow()) << "offers are looked at once a second";
  // 0.5 + 0.6 makes 1.1 seconds since the show, just past the first check.
  Step(0.6f);
  ASSERT_TRUE(chooser.IsShow());
  EXPECT_EQ(profile().SkillList.size(), 1u) << "the offer left the queue";
  EXPECT_EQ(chooser.button(1)->url(), "ui://caozuo/jn0002");
  EXPECT_EQ(hud->component()->GetChildByPath("n144.label2")->AsText()->text(), "Speed");

  // While the first offer is open the second waits.
  Step(1.1f);
  EXPECT_EQ(profile().SkillList.size(), 1u);
  EXPECT_EQ(chooser.button(0)->url(), "ui://caozuo/jn0005");

  TempTankData& me = profile().playerData;
  const int speedLv = me.SpeedLv;
  // Any earlier request is removed first, so that finding one after the press proves the press
  // added it.
  if (player->hasUpdateVehicleUI()) player->RemoveUpdateVehicleUI();
  // Layout names count from one and button() from zero, so skillButton2 is button(1), the SPEED
  // choice.
  Press(*hud, "skillButton2");
  EXPECT_FALSE(chooser.IsShow());
  EXPECT_EQ(me.SpeedLv, speedLv + 1) << "SPEED was pressed";
  ASSERT_TRUE(player->hasUpdateVehicleUI());
  EXPECT_FALSE(player->updateVehicleUI()->isUnderAttack);
  EXPECT_FALSE(chooser.button(1)->touchable()) << "an answered offer takes no second press";

  Step(1.1f);
  ASSERT_TRUE(chooser.IsShow()) << "the next offer opens at the next check";
  EXPECT_EQ(chooser.button(0)->url(), "ui://caozuo/jn0006");
  EXPECT_TRUE(profile().SkillList.empty());
}

TEST_F(ChaoHudTest, ASkillPressedAfterThePlayersDeathIsLost) {
  ChaoGameView* hud = Show();
  // All three choices are HP, so whichever button is pressed, an applied skill would show in HpLv.
  profile().SkillList = {{SkillData::HP, SkillData::HP, SkillData::HP}};
  Step(1.0f);
  ASSERT_TRUE(hud->skillChooser()->IsShow());
  const int hpLv = profile().playerData.HpLv;
  // The player is marked destroyed only after the offer is open; the press then still closes the
  // chooser but must leave the level alone.
  player->AddDestroyed(true);
  Press(*hud, "skillButton1");
  EXPECT_EQ(profile().playerData.HpLv, hpLv);
  EXPECT_FALSE(hud->skillChooser()->IsShow());
  EXPECT_TRUE(profile().SkillList.empty()) << "the offer is not queued again";
}

TEST_F(ChaoHudTest, LivesAndTheMissileButtonShow) {
  // The missile fill is the time still to go over this delay, so 2.5 of 10 seconds gives the 0.25
  // expected below.
  profile().playerData.CallMissilePlaneDelay = 10.0f;
  ChaoGameView* hud = Show();
  EXPECT_EQ(hud->component()->GetChild("lifeTxt")->AsText()->text(), "x3");
  UIManager& ui = *services->uiManager;
  ASSERT_NE(ui.attackImage1, nullptr);
  EXPECT_TRUE(ui.attackImage1->visible()) << "the chaos mode has the missile button";
  EXPECT_TRUE(ui.fireJoyStic1->active()) << "and its stick";
  // The player may already carry the component, so it is taken off before a known one is added.
  if (player->hasMissileFire()) player->RemoveMissileFire();
  player->AddMissileFire(AttackState::OVER, 2.5f);
  Step(0.1f);
  EXPECT_NEAR(ui.buttonPer1->value(), 0.25, 1e-6);

  profile().lifeCount = 2;
  Step(0.1f);
  EXPECT_EQ(hud->component()->GetChild("lifeTxt")->AsText()->text(), "x2");

  // Back to classic: the HUD is replaced and the missile button goes.
  UIManager::HideUI(UIType::GameView);
  RoundHud* classic = ShowHud(GameMode::CLASSIC_MODE);
  EXPECT_NE(dynamic_cast<ClassicGameView*>(classic), nullptr);
  EXPECT_FALSE(ui.attackImage1->visible());
}

}  // namespace
