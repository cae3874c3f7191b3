#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_text_input.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using UIRootTest = UIFixture;

// "ok" spans x 20..140, y 200..260 in Main.
constexpr Vector2 kOnOk{60.0f, 230.0f};
constexpr Vector2 kOnNothing{300.0f, 150.0f};  // only the untouchable background

TEST_F(UIRootTest, ClickGoesToTheTopmostTouchableElement) {
  std::vector<std::string> clicks;
  Button("ok").AddClickHandler([&](UIElement& e) { clicks.push_back("main." + e.name()); });

  // A second screen on top with its own button over "ok".
  auto top = UIPackage::CreateObject("sample", "Main");
  root->AddChild(top);
  top->GetChild("ok")->AddClickHandler([&](UIElement& e) { clicks.push_back("top." + e.name()); });

  UIPointerResult r = Tap(kOnOk);
  EXPECT_TRUE(r.clicked);
  EXPECT_FALSE(r.emptyStage);
  EXPECT_EQ(clicks, std::vector<std::string>{"top.ok"});

  // An untouchable screen lets presses through to what lies below.
  top->SetTouchable(false);
  Tap(kOnOk);
  // So does a hidden one.
  top->SetTouchable(true);
  top->SetVisible(false);
  Tap(kOnOk);
  EXPECT_EQ(clicks, (std::vector<std::string>{"top.ok", "main.ok", "main.ok"}));

  // The press lands on the button's back graph (the title text is untouchable) and the click
  // goes up to the button.
  UIElement* hit = root->HitTest(kOnOk);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "back");
  EXPECT_EQ(hit->parent(), &Button("ok"));
}

TEST_F(UIRootTest, PressAndReleaseMustMeetOnOneTarget) {
  int ok = 0;
  int tab = 0;
  Button("ok").AddClickHandler([&](UIElement&) { ++ok; });
  Button("tab0").AddClickHandler([&](UIElement&) { ++tab; });
  Press(kOnOk);
  UIPointerResult r = Release({200.0f, 230.0f});  // on tab0
  EXPECT_FALSE(r.clicked);
  // Fingers are tracked apart: two fingers, two clicks.
  root->HandleEvent(InputEvent::Finger(InputEventType::FingerDown, 1, kOnOk));
  root->HandleEvent(InputEvent::Finger(InputEventType::FingerDown, 2, {200.0f, 230.0f}));
  root->HandleEvent(InputEvent::Finger(InputEventType::FingerUp, 2, {200.0f, 230.0f}));
  root->HandleEvent(InputEvent::Finger(InputEventType::FingerUp, 1, kOnOk));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(tab, 1);
  // A release without a press is no click.
  EXPECT_FALSE(Release(kOnOk).clicked);
  EXPECT_EQ(ok, 1);
}

TEST_F(UIRootTest, DisabledButtonsIgnoreClicks) {
  int clicks = 0;
  UIButton& ok = Button("ok");
  ok.AddClickHandler([&](UIElement&) { ++clicks; });
  ok.SetEnabled(false);
  Tap(kOnOk);
  ok.Click();  // the bots' way in is closed too
  EXPECT_EQ(clicks, 0);

  // Disabled between press and release: the release does nothing.
  ok.SetEnabled(true);
  Press(kOnOk);
  ok.SetEnabled(false);
  EXPECT_FALSE(Release(kOnOk).clicked);
  EXPECT_EQ(clicks, 0);

  ok.SetEnabled(true);
  Tap(kOnOk);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIRootTest, PressesOnNothingAreEmptyStage) {
  std::vector<Vector2> stage;
  root->SetEmptyStageHandler([&](const InputEvent& e) { stage.push_back(e.position); });

  struct Case {
    const char* what;
    Vector2 at;
    bool empty;
  };
  for (const Case& c : {Case{"background only", kOnNothing, true}, Case{"a button", kOnOk, false},
                        Case{"the text input", {250.0f, 95.0f}, false},
                        Case{"off every element", {-5.0f, -5.0f}, true}}) {
    root->ClearEmptyStagePress();
    const UIPointerResult r = Press(c.at);
    EXPECT_EQ(r.emptyStage, c.empty) << c.what;
    EXPECT_EQ(root->emptyStagePressed(), c.empty) << c.what;
    EXPECT_EQ(r.hitUI, !c.empty) << c.what;
    Release(c.at);
  }
  EXPECT_EQ(stage.size(), 2u);

  // With the screen hidden the button's place is empty stage as well.
  main->SetVisible(false);
  EXPECT_TRUE(Press(kOnOk).emptyStage);
}

TEST_F(UIRootTest, BringToTopReordersDrawingAndHits) {
  auto a = UIPackage::CreateObject("sample", "Main");
  auto b = UIPackage::CreateObject("sample", "Main");
  root->AddChild(a);
  root->AddChild(b);
  ASSERT_EQ(root->numChildren(), 3);
  EXPECT_EQ(b->childIndex(), 2);
  int hitA = 0;
  a->GetChild("ok")->AddClickHandler([&](UIElement&) { ++hitA; });

  root->SetChildIndex(*a, root->numChildren() - 1);
  EXPECT_EQ(a->childIndex(), 2);
  EXPECT_EQ(b->childIndex(), 1);
  EXPECT_EQ(main->childIndex(), 0);
  Tap(kOnOk);
  EXPECT_EQ(hitA, 1);

  // Adding a child that is already there moves it to the top; indexes are clamped.
  root->AddChild(main);
  EXPECT_EQ(main->childIndex(), 2);
  root->SetChildIndex(*main, -7);
  EXPECT_EQ(main->childIndex(), 0);
  // Moving a component to another parent takes it out of the first.
  a->AddChild(b);
  EXPECT_EQ(root->numChildren(), 2);
  EXPECT_EQ(b->parent(), a.get());
}

TEST_F(UIRootTest, TextInputKeepsToItsMaximumLength) {
  UITextInput& nick = *main->GetChild("nick")->AsTextInput();
  std::vector<std::string> events;
  nick.AddFocusInHandler([&](UITextInput&) { events.push_back("in"); });
  nick.AddFocusOutHandler([&](UITextInput& i) { events.push_back("out:" + i.text()); });

  Tap({250.0f, 95.0f});
  ASSERT_TRUE(nick.focused());
  root->InputText("abcdefghij");
  root->InputText("klmnop");  // only two of these fit in 12
  EXPECT_EQ(nick.text(), "abcdefghijkl");
  EXPECT_EQ(nick.caretPosition(), 12);

  // Characters, not bytes, count: three two-byte letters are three characters.
  nick.SetText("abcdefghi");
  nick.SetCaretPosition(9);
  EXPECT_EQ(nick.Insert("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), 3);
  EXPECT_EQ(nick.text(), "abcdefghi\xC3\xA9\xC3\xA9\xC3\xA9");
  root->InputBackspace();
  EXPECT_EQ(nick.text(), "abcdefghi\xC3\xA9\xC3\xA9");
  EXPECT_EQ(nick.length(), 11);

  // Inserting at the caret, and dropping line breaks in a single-line input.
  nick.SetText("ad");
  nick.SetCaretPosition(1);
  nick.Insert("b\nc");
  EXPECT_EQ(nick.text(), "abcd");

  // SetText stores what it is given (the limit is for typing).
  nick.SetText("a name longer than twelve");
  EXPECT_EQ(nick.text(), "a name longer than twelve");

  // A press elsewhere takes the focus away.
  nick.SetText("Ace");
  Tap(kOnNothing);
  EXPECT_FALSE(nick.focused());
  root->InputText("zz");
  EXPECT_EQ(nick.text(), "Ace");
  EXPECT_EQ(events, (std::vector<std::string>{"in", "out:Ace"}));
}

TEST_F(UIRootTest, TabButtonsSwitchControllerPages) {
  UIController& tabs = *main->GetController("tabs");
  EXPECT_EQ(tabs.selectedIndex(), 0);
  EXPECT_TRUE(main->GetChild("onFirst")->shown());
  EXPECT_FALSE(main->GetChild("onSecond")->shown());
  std::vector<int> changes;
  tabs.AddChangeHandler([&](UIController& c) { changes.push_back(c.selectedIndex()); });

  Tap({330.0f, 225.0f});  // tab1
  EXPECT_EQ(tabs.selectedPage(), "second");
  EXPECT_EQ(tabs.previousIndex(), 0);
  EXPECT_TRUE(Button("tab1").selected());
  EXPECT_FALSE(Button("tab0").selected());
  EXPECT_FALSE(main->GetChild("onFirst")->shown());
  EXPECT_TRUE(main->GetChild("onSecond")->shown());
  Tap({330.0f, 225.0f});  // same page again: no change
  tabs.SetSelectedPage("first");
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));

  EXPECT_THROW(tabs.SetSelectedIndex(2), Error);
  EXPECT_THROW(tabs.SetSelectedPage("third"), Error);
  EXPECT_EQ(tabs.selectedIndex(), 0);
}

TEST_F(UIRootTest, HandlersMayHideOrRemoveTheirScreen) {
  // A click handler that takes its own screen off the root must not leave the root broken.
  std::weak_ptr<UIComponent> screen = main;
  Button("ok").AddClickHandler([screen](UIElement&) { screen.lock()->RemoveFromParent(); });
  auto keep = main;
  main.reset();
  EXPECT_TRUE(Tap(kOnOk).clicked);
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_EQ(keep->parent(), nullptr);
  EXPECT_TRUE(Press(kOnOk).emptyStage);
}

TEST_F(UIRootTest, PivotAnchorAndScaleMoveTheHitArea) {
  UIButton& ok = Button("ok");  // 120 x 60, its back graph 100 x 50 from the top left
  auto buttonAt = [this](Vector2 p) -> UIElement* {
    for (UIElement* e = root->HitTest(p); e; e = e->parent()) {
      if (e->AsButton()) return e;
    }
    return nullptr;
  };
  ok.SetPivot(0.5f, 0.5f, true);
  ok.SetPosition(200.0f, 150.0f);  // centred on (200, 150): spans 140..260, 120..180
  EXPECT_EQ(buttonAt({145.0f, 125.0f}), &ok);
  EXPECT_NE(buttonAt({135.0f, 125.0f}), &ok);
  ok.SetScale(0.5f, 0.5f);  // about the pivot: spans 170..230, 135..165
  EXPECT_NE(buttonAt({165.0f, 150.0f}), &ok);
  EXPECT_EQ(buttonAt({175.0f, 150.0f}), &ok);
  const Vector2 corner = ok.LocalToRoot({0.0f, 0.0f});
  EXPECT_FLOAT_EQ(corner.x, 170.0f);
  EXPECT_FLOAT_EQ(corner.y, 135.0f);
  EXPECT_FLOAT_EQ(ok.RootToLocal({200.0f, 150.0f}).x, 60.0f);
}

}  // namespace
}  // namespace engine::testing
