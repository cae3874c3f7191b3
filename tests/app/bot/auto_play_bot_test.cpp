#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/auto_play_bot.h"
#include "engine/core/resources.h"
#include "engine/input/joystick_kit.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_root.h"
#include "game/rounds/ai_fixture.h"
#include "game/screens/ui_manager.h"

namespace {

using engine::Vector2;

// A played round on the open test grid with the sticks attached to the screen manager (the game's
// stick input system takes them up). Each frame: the bot decides, the kit plays its input, then
// the game's systems run, as in the launcher.
class AutoPlayBotTest : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    services->uiManager->AttachSticks(kit);
    services->uiManager->SetJoySticEnabled(true);
    AutoPlayBot::Options options;
    options.seed = 11;
    bot = std::make_unique<AutoPlayBot>(kit, nullptr, &world->paths(), options);
  }
  void TearDown() override {
    bot.reset();
    controller->_systems.reset();  // its input system listens to the kit, which goes first
    AIFixture::TearDown();
  }
  void Play(float seconds) {
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      profile().state = PlayerState::PLAYING;
      bot->Tick(dt);
      kit.Update(dt);
      loop.RunFrame();
    }
  }
  // A crate that shows no view (it stays where it is put).
  GameEntity* Crate(Vector2 pos) {
    GameEntity* c = entities->CreateEmptyEntity();
    c->AddBox(10, 2);
    c->AddPosition(pos);
    c->ReplaceActive(true);
    return c;
  }

  engine::JoystickKit kit;
  std::unique_ptr<AutoPlayBot> bot;
};

// The bot moves and fires the player's tank, and all of it goes through the sticks: with the
// sticks switched off it keeps trying to drive, and the tank neither moves nor fires.
TEST_F(AutoPlayBotTest, ActsOnlyThroughTheSticks) {
  GameEntity* player = ShownPlayer({0, 0});
  ShownOpponent({0, 9});
  TempTankData& mine = Record(player);

  services->uiManager->SetJoySticEnabled(false);
  Play(3.0f);
  EXPECT_FALSE(kit.script().steps().empty());  // it pressed, the switched-off stick ignored it
  EXPECT_EQ(mine.ShotCount, 0);
  EXPECT_EQ(player->position()->value, (Vector2{0, 0}));
  EXPECT_FALSE(player->hasSpeed());

  services->uiManager->SetJoySticEnabled(true);
  const int tapsBefore = bot->taps();
  Play(3.0f);
  EXPECT_GT(bot->taps(), tapsBefore);
  EXPECT_GT(mine.ShotCount, 0);
  EXPECT_GT(engine::Vector2::Distance(player->position()->value, Vector2{0, 0}), 1.0f);
}

// With nothing but a crate behind a wall, the bot drives the path around the wall, stops within
// range and shoots at the crate.
TEST_F(AutoPlayBotTest, FollowsAPathAroundAWallToACrate) {
  Wall({-12, 5}, {12, 7});
  GameEntity* player = ShownPlayer({0, 0});
  GameEntity* crate = Crate({0, 13});
  const float range = Record(player).AtkRange;
  bool throughWall = false;
  float closest = 1e9f;
  for (int i = 0; i < 12 * 6; ++i) {
    Play(1.0f / 6.0f);
    const Vector2 p = player->position()->value;
    if (std::abs(p.x) < 11.0f && p.y > 5.2f && p.y < 6.8f) throughWall = true;
    closest = std::min(closest, Vector2::Distance(p, crate->position()->value));
  }
  EXPECT_EQ(bot->goal(), AutoPlayBot::Goal::Crate);
  EXPECT_FALSE(throughWall);
  EXPECT_LT(closest, range * 0.6f + 1.0f);
  EXPECT_GT(Record(player).ShotCount, 0);
}

// Outside play the bot lets go of every stick it holds.
TEST_F(AutoPlayBotTest, LetsGoOutsidePlay) {
  ShownPlayer({0, 0});
  Crate({0, 20});
  Play(1.0f);
  ASSERT_TRUE(kit.direction().pressed());
  profile().state = PlayerState::DEAD;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 3; ++i) {
    bot->Tick(dt);
    kit.Update(dt);
  }
  EXPECT_FALSE(kit.direction().pressed());
  EXPECT_FALSE(kit.fire().pressed());
  EXPECT_EQ(bot->goal(), AutoPlayBot::Goal::None);
}

}  // namespace

namespace {

// The bot's skill rule names the chaos HUD's chooser buttons as the shipped UI package lays them
// out; with the chooser up it presses the best offer through a real click.
TEST(AutoPlayBotScreens, PressesTheBestSkillOfTheShippedChooser) {
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  engine::UIPackage::AddPackage(resources, "caozuo");
  engine::UIRoot root(1280, 720);
  auto hud = engine::UIPackage::CreateObject("caozuo", "youxi caozuo_dld");
  ASSERT_NE(hud, nullptr);
  root.AddChild(hud);
  std::vector<std::string> clicked;
  const char* urls[] = {"ui://caozuo/jn0003", "ui://caozuo/jn0002", "ui://caozuo/jn0005"};
  for (int k = 0; k < 3; ++k) {
    const std::string path = "n144.n0.skillButton" + std::to_string(k + 1);
    engine::UIElement* button = hud->GetChildByPath(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_NE(button->AsLoader(), nullptr) << path;
    button->AsLoader()->SetUrl(urls[k]);
    button->SetTouchable(true);
    button->AddClickHandler([&clicked, path](engine::UIElement&) { clicked.push_back(path); });
  }
  engine::JoystickKit kit;
  AutoPlayBot bot(kit, &root, nullptr, AutoPlayBot::Options{});
  for (int i = 0; i < 60; ++i) bot.Tick(1.0f / 60.0f);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], "n144.n0.skillButton3");  // attack
  engine::UIPackage::RemoveAllPackages();
}

}  // namespace
