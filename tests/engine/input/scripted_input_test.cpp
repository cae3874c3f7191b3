/*
 * Plays small scripts and compares the steps handed to a callback, written as text such as "1
 * press", with the expected list. Advance moves the clock on and runs what has come due; steps
 * with equal times keep the order they were added. Tap and Drag break down into press, move and
 * release steps.
 */
#include "engine/input/scripted_input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::ScriptAction;
using engine::ScriptedInput;
using engine::ScriptStep;
using engine::StickId;

std::string Describe(const ScriptStep& s) {
  const char* action = s.action == ScriptAction::Press  ? "press"
                       : s.action == ScriptAction::Move ? "move"
                                                        : "release";
  return std::to_string(static_cast<int>(s.stick)) + " " + action;
}

TEST(ScriptedInput, StepsRunInTimeOrderThenInTheOrderAdded) {
  ScriptedInput script;
  script.Release(0.5f, StickId::Fire)
      .Press(0.25f, StickId::Fire)
      .Drag(0.25f, StickId::Direction, {1, 0}, 1.0f)
      .Tap(2.0f, StickId::Missile);
  std::vector<std::string> seen;
  auto apply = [&](const ScriptStep& s) { seen.push_back(Describe(s)); };

  script.Advance(0.2f, apply);
  EXPECT_TRUE(seen.empty());
  script.Advance(0.05f, apply);  // exactly 0.25
  EXPECT_EQ(seen, (std::vector<std::string>{"1 press", "0 press", "0 move"}));
  // The clock reaches 5.25 s, past the fire release at 0.5, the end of the drag at 0.25 + 1.0 =
  // 1.25 and the tap at 2.0.
  script.Advance(5.0f, apply);  // one long step runs everything due, in order
  EXPECT_EQ(seen, (std::vector<std::string>{"1 press", "0 press", "0 move", "1 release",
                                            "0 release", "2 press", "2 release"}));
  EXPECT_TRUE(script.finished());

  script.Rewind();
  seen.clear();
  script.Advance(0.3f, apply);
  EXPECT_EQ(seen.size(), 3u);
  script.Clear();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.time(), 0.0);
}

TEST(ScriptedInput, AStepAddedWhileRunningIsPlayedWhenDue) {
  ScriptedInput script;
  script.Press(0.1f, StickId::Fire);
  std::vector<std::string> seen;
  script.Advance(0.2f, [&](const ScriptStep& s) {
    seen.push_back(Describe(s));
    // 0.15 lies before the clock's 0.2, so the new step must run within this same Advance, which
    // therefore has to cope with its step list growing during a callback.
    if (s.action == ScriptAction::Press) script.Release(0.15f, s.stick);  // already due
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"1 press", "1 release"}));
}

}  // namespace
