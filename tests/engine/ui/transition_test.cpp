/*
 * Checks UI transitions and the progress bar against a clock the tests control. Each test starts
 * an animation, passes chosen seconds to root->Update, then reads properties, text and completion
 * counts, so the expected values follow from the time added up so far. The fixture builds a new
 * screen for each test, but within a test the elements keep what earlier steps left on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// "t0": "pic" fades 0 -> 1 over 0.5 s (linear); "ok" moves from where it is to (40, 200)
// between 0.25 s and 0.5 s. "t1": Main scales to 0.5 over 0.2 s, and "label" hides at 0.2 s.
class UITransitionTest : public UIFixture {
 protected:
  // The lookup result is dereferenced at once, so the name must exist in "Main" and main must
  // still be set.
  UIElement& El(const char* name) { return *main->GetChild(name); }
  UITransition& T(const char* name) { return *main->GetTransition(name); }
};

TEST_F(UITransitionTest, PlayAdvancesWithUpdateAndCompletesOnce) {
  int done = 0;
  T("t0").Play([&] { ++done; });
  EXPECT_TRUE(T("t0").playing());
  EXPECT_FLOAT_EQ(El("pic").alpha(), 0.0f) << "tweens with a start value start there at once";
  EXPECT_FLOAT_EQ(El("ok").x(), 20.0f);

  root->Update(0.25f);
  EXPECT_FLOAT_EQ(El("pic").alpha(), 0.5f);
  EXPECT_FLOAT_EQ(El("ok").x(), 20.0f) << "the move starts at 0.25 s";
  root->Update(0.125f);
  // At 0.375 s the move is halfway through its 0.25 s to 0.5 s span, so x is halfway from 20 to
  // 40.
  EXPECT_FLOAT_EQ(El("ok").x(), 30.0f);
  EXPECT_FLOAT_EQ(El("ok").y(), 200.0f);
  EXPECT_EQ(done, 0);

  root->Update(0.2f);  // past the end
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(T("t0").playing());
  EXPECT_FLOAT_EQ(El("pic").alpha(), 1.0f);
  EXPECT_FLOAT_EQ(El("ok").x(), 40.0f);
  // Time that passes after the end must not report completion a second time.
  root->Update(1.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(UITransitionTest, StopEndsWithoutCompletionUnlessAsked) {
  struct Case {
    bool setToEnd;
    bool complete;
    float alpha;  // of "pic" after the stop
    int done;
  };
  // At 0.1 s of a 0.5 s fade alpha is 0.2; only setToEnd moves it on to 1, and only complete runs
  // the callback.
  for (const Case& c :
       {Case{true, false, 1.0f, 0}, Case{false, false, 0.2f, 0}, Case{true, true, 1.0f, 1}}) {
    int done = 0;
    T("t0").Play([&] { ++done; });
    root->Update(0.1f);
    T("t0").Stop(c.setToEnd, c.complete);
    EXPECT_FALSE(T("t0").playing());
    EXPECT_FLOAT_EQ(El("pic").alpha(), c.alpha) << c.setToEnd << c.complete;
    root->Update(1.0f);
    EXPECT_EQ(done, c.done) << c.setToEnd << c.complete;
    // The move has no start value, so without this the next case would begin from wherever "ok"
    // was left.
    El("ok").SetPosition(20.0f, 200.0f);
  }
}

TEST_F(UITransitionTest, RepeatsDelaysAndLoops) {
  int done = 0;
  T("t0").Play(2, 0.5f, [&] { ++done; });
  root->Update(0.4f);
  EXPECT_FLOAT_EQ(El("pic").alpha(), 1.0f) << "nothing moves during the delay";
  // 0.4 + 0.35 = 0.75 s, less the 0.5 s delay, leaves 0.25 s: time beyond the delay counts towards
  // the run.
  root->Update(0.35f);  // 0.25 s into the first run
  EXPECT_FLOAT_EQ(El("pic").alpha(), 0.5f);
  root->Update(0.5f);  // 0.25 s into the second run
  EXPECT_FLOAT_EQ(El("pic").alpha(), 0.5f);
  EXPECT_EQ(done, 0);
  // 0.25 + 0.3 s passes the end of the second run; both runs together report one completion.
  root->Update(0.3f);
  EXPECT_EQ(done, 1);

  // Endless: still running after many runs, and Stop ends it without completion.
  T("t0").Play(-1, 0.0f, [&] { ++done; });
  // Ten seconds cover about twenty runs of 0.5 s.
  for (int i = 0; i < 100; ++i) root->Update(0.1f);
  EXPECT_TRUE(T("t0").playing());
  T("t0").Stop();
  EXPECT_EQ(done, 1);
}

TEST_F(UITransitionTest, ScalesTheComponentAndHidesAtATime) {
  bool done = false;
  T("t1").Play([&] { done = true; });
  root->Update(0.1f);
  EXPECT_TRUE(El("label").visible());
  // Halfway through, the scale is only bounded, so the check holds without assuming a linear ease.
  EXPECT_GT(main->scale().x, 0.5f);
  EXPECT_LT(main->scale().x, 1.0f);
  root->Update(0.1f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(El("label").visible());
  EXPECT_FLOAT_EQ(main->scale().x, 0.5f);
  EXPECT_FLOAT_EQ(main->scale().y, 0.5f);
}

TEST_F(UITransitionTest, CompletionMayReplayAndDestroyingStopsIt) {
  int runs = 0;
  // The callback captures itself by reference, so it needs a named variable that outlives the
  // runs. It replays from inside completion twice; the third call ends the chain.
  std::function<void()> again = [&] {
    if (++runs < 3) T("t0").Play(again);
  };
  T("t0").Play(again);
  for (int i = 0; i < 20; ++i) root->Update(0.1f);
  EXPECT_EQ(runs, 3);

  // A screen dropped while its transition plays takes the transition with it.
  T("t0").Play(-1, 0.0f);
  root->RemoveChildren();
  // The root's child entry and this pointer must both go before the screen can be destroyed. El
  // and T cannot be used afterwards.
  main.reset();
  root->Update(0.1f);
  EXPECT_EQ(UITicker::Shared().activeCount(), 0u);
}

TEST_F(UITransitionTest, ProgressBarShowsAndTweensItsValue) {
  UIProgressBar& bar = *main->GetChild("bar")->AsProgressBar();  // max 10, "title" shows v/max
  UIText& title = *bar.GetChild("title")->AsText();
  bar.SetValue(5.0);
  EXPECT_FLOAT_EQ(bar.fraction(), 0.5f);
  EXPECT_EQ(title.text(), "5/10");
  bar.SetValue(14.0);
  EXPECT_FLOAT_EQ(bar.fraction(), 1.0f) << "the bar is full past its maximum";
  bar.SetValue(-1.0);
  EXPECT_FLOAT_EQ(bar.fraction(), 0.0f);

  std::vector<double> steps;
  int done = 0;
  bar.SetValue(2.0);
  // From 2 to 6 in 1 s: 0.25 s gives 3, 0.75 s gives 5, and the last update overshoots but lands
  // on 6. The step callback runs once per update, the final one included.
  bar.TweenValue(
      6.0, 1.0f, [&](UIProgressBar& b) { steps.push_back(b.value()); }, [&] { ++done; });
  EXPECT_TRUE(bar.tweening());
  root->Update(0.25f);
  EXPECT_DOUBLE_EQ(bar.value(), 3.0);
  EXPECT_FLOAT_EQ(bar.tweenProgress(), 0.25f);
  EXPECT_EQ(title.text(), "3/10");
  root->Update(0.5f);
  root->Update(0.5f);
  EXPECT_DOUBLE_EQ(bar.value(), 6.0);
  EXPECT_FALSE(bar.tweening());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(steps, (std::vector<double>{3.0, 5.0, 6.0}));

  // Stopped half-way it stays there and does not report arrival; SetValue also stops it.
  bar.TweenValue(10.0, 1.0f, {}, [&] { ++done; });
  root->Update(0.5f);
  bar.StopTween();
  root->Update(1.0f);
  // Half of the way from 6 to 10.
  EXPECT_DOUBLE_EQ(bar.value(), 8.0);
  bar.TweenValue(0.0, 1.0f, {}, [&] { ++done; });
  bar.SetValue(1.0);
  // Long enough for the tween to have reached 0 had SetValue not ended it.
  root->Update(2.0f);
  EXPECT_DOUBLE_EQ(bar.value(), 1.0);
  EXPECT_EQ(done, 1);

  // With a maximum of zero the fraction must be 0 rather than the result of a division by zero.
  bar.SetMax(0.0);
  EXPECT_FLOAT_EQ(bar.fraction(), 0.0f);
}

}  // namespace
}  // namespace engine::testing
