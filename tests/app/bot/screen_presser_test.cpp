#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bot/auto_play_bot.h"
#include "app/bot/screen_presser.h"
#include "engine/adsim/ad_sim.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_root.h"

namespace {

using engine::UIElement;

// A screen "dialog" with two buttons side by side, "yes" (x 100..200) and "no" (x 300..400),
// both y 100..160, counting the clicks they get through the root's pointer input.
class ScreenPresserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_shared<engine::UIComponent>();
    screen->SetName("dialog");
    screen->SetSize(1280, 720);
    root.AddChild(screen);
    yes = AddButton("yes", 100);
    no = AddButton("no", 300);
  }
  std::shared_ptr<engine::UIButton> AddButton(const char* name, float x) {
    auto b = std::make_shared<engine::UIButton>();
    b->SetName(name);
    b->SetPosition(x, 100);
    b->SetSize(100, 60);
    b->AddClickHandler([this](UIElement& e) { clicks.push_back(e.name()); });
    screen->AddChild(b);
    return b;
  }
  // Runs the presser for `seconds` in 1/60 s frames; returns what it pressed.
  std::vector<std::string> Run(ScreenPresser& presser, float seconds) {
    std::vector<std::string> pressed;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      std::string p = presser.Tick(1.0f / 60.0f);
      if (!p.empty()) pressed.push_back(p);
    }
    return pressed;
  }

  engine::UIRoot root{1280, 720};
  std::shared_ptr<engine::UIComponent> screen;
  std::shared_ptr<engine::UIButton> yes, no;
  std::vector<std::string> clicks;
};

// A shown button is pressed once it has shown for the reaction time, through a real click.
TEST_F(ScreenPresserTest, PressesAShownButtonAfterTheReactionTime) {
  ScreenPresser presser(root, 0.5f);
  presser.Add({"dialog", {"yes"}, nullptr});
  EXPECT_TRUE(Run(presser, 0.45f).empty());
  EXPECT_EQ(Run(presser, 0.1f), std::vector<std::string>{"dialog/yes"});
  EXPECT_EQ(clicks, std::vector<std::string>{"yes"});
}

// What a player cannot press is not pressed: a hidden button, a hidden screen, a see-through
// one, an untouchable one, one under another element, anything while a full-screen advertisement
// is up, a name that does not exist.
TEST_F(ScreenPresserTest, LeavesWhatAPlayerCannotPress) {
  engine::adsim::AdSim ads;  // uninstalls itself when it goes
  engine::adsim::AdSim::InstallShared(&ads);
  struct Case {
    const char* what;
    std::function<void()> apply;
    std::function<void()> undo;
  };
  auto cover = std::make_shared<engine::UIButton>();
  cover->SetName("cover");
  cover->SetPosition(90, 90);
  cover->SetSize(200, 100);
  const std::vector<Case> cases = {
      {"hidden button", [&] { yes->SetVisible(false); }, [&] { yes->SetVisible(true); }},
      {"hidden screen", [&] { screen->SetVisible(false); }, [&] { screen->SetVisible(true); }},
      {"transparent", [&] { screen->SetAlpha(0.0f); }, [&] { screen->SetAlpha(1.0f); }},
      {"untouchable", [&] { yes->SetTouchable(false); }, [&] { yes->SetTouchable(true); }},
      {"covered", [&] { root.AddChild(cover); }, [&] { cover->RemoveFromParent(); }},
      {"advertisement up",
       [&] { ads.overlay().Begin(engine::adsim::AdKind::Rewarded, "Admob", 15.0, nullptr); },
       [&] { ads.overlay().Finish(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenPresser presser(root, 0.1f);
    presser.Add({"dialog", {"yes"}, nullptr});
    c.apply();
    EXPECT_TRUE(Run(presser, 1.0f).empty());
    c.undo();
    EXPECT_EQ(Run(presser, 0.2f).size(), 1u);  // the same presser presses once it can
  }
  ScreenPresser missing(root, 0.1f);
  missing.Add({"dialog", {"maybe"}, nullptr});
  missing.Add({"nowhere", {"yes"}, nullptr});
  EXPECT_TRUE(Run(missing, 1.0f).empty());
  EXPECT_EQ(clicks.size(), cases.size());
}

// Among alternatives the rule's pick chooses; one press happens per frame at most.
TEST_F(ScreenPresserTest, PickChoosesAmongAlternatives) {
  ScreenPresser presser(root, 0.1f);
  presser.Add({"dialog", {"yes", "no"}, [](const std::vector<UIElement*>& ready) {
                 return ready.size() - 1;  // the last one that can be pressed
               }});
  presser.Add({"dialog", {"yes"}, nullptr});
  const std::vector<std::string> pressed = Run(presser, 0.2f);
  ASSERT_GE(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], "dialog/no");
  no->SetVisible(false);
  clicks.clear();
  Run(presser, 1.3f);  // after the pause that follows a press
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks[0], "yes");
}

// The skill offer: attack beats attack speed beats health, and so on down; unknown icons lose.
TEST(AutoPlaySkillTest, PicksTheBestOfferedSkill) {
  struct Case {
    std::vector<std::string> urls;
    std::size_t best;
  };
  const std::vector<Case> cases = {
      {{"ui://caozuo/jn0003", "ui://caozuo/jn0005", "ui://caozuo/jn0001"}, 1},
      {{"ui://caozuo/jn0002", "ui://caozuo/jn0004", "ui://caozuo/jn0001"}, 2},
      {{"ui://caozuo/jn0002", "ui://caozuo/jn0006", "ui://caozuo/jn0004"}, 1},
      {{"", "ui://caozuo/jn0002", "x"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<engine::UILoader>> loaders;
    std::vector<UIElement*> buttons;
    for (const std::string& url : c.urls) {
      loaders.push_back(std::make_shared<engine::UILoader>());
      loaders.back()->SetUrl(url);
      buttons.push_back(loaders.back().get());
    }
    EXPECT_EQ(AutoPlayBot::PickSkill(buttons), c.best) << c.urls[0];
  }
}

}  // namespace
