/*
 * Checks the runner that plays a number of rounds and reports on them. The first test asks only
 * for the reason a mode is locked; the others run a real game in the fixture, which passes entered
 * states to the runner and ticks it at the end of each frame. Summaries are read from one stream
 * and errors from another, and the exit code tells how the run ended.
 */
#include "round_runner.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "game/rounds/rounds_fixture.h"

namespace {

TEST(RoundRunnerLock, ChaosOpensAtTheUnlockLevelOrInDebugMode) {
  struct Case {
    GameMode mode;
    int level;
    bool debug;
    bool locked;
  };
  // With the unlock level at 7, level 6 is locked and level 7 is open, so the limit is inclusive.
  // Debug opens chaos at level 1, but neither debug nor level 30 opens the team mode.
  const Case cases[] = {
      {GameMode::CLASSIC_MODE, 1, false, false}, {GameMode::CHAO_MODE, 6, false, true},
      {GameMode::CHAO_MODE, 7, false, false},    {GameMode::CHAO_MODE, 1, true, false},
      {GameMode::TEAM_3V3_MODE, 30, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " level " + std::to_string(c.level));
    const std::string why = RoundRunner::LockedReason(c.mode, c.level, 7, c.debug);
    EXPECT_EQ(!why.empty(), c.locked) << why;
  }
  EXPECT_NE(RoundRunner::LockedReason(GameMode::CHAO_MODE, 3, 7, false).find("level 7"),
            std::string::npos);
}

// The runner on a running game, fed as the launcher feeds it.
class RoundRunnerTest : public RoundsFixture {
 protected:
  // Call this once per test, before any frames are run: it adds a callback to the loop and reports
  // the first state by hand. Later states come through Follow.
  void Use(RoundRunnerOptions o) {
    runner = std::make_unique<RoundRunner>(o, out, err);
    // A false result from Tick means the run is over; it is remembered in stopped, which nothing
    // sets back.
    loop.Add(engine::FrameStage::EndOfFrame, [this] {
      if (runner && !runner->Tick(time.time())) stopped = true;
    });
    runner->OnStateEntered(GameState::INIT);
  }
  // Follows the states as the launcher's state callback does.
  void Follow() {
    // The list is emptied after the hand-over, so the runner hears of each state once.
    for (GameState s : entered) runner->OnStateEntered(s);
    entered.clear();
  }
  // Also returns true when the runner has stopped, so a test that cares about the difference must
  // check stopped itself. Follow comes first, so done sees a runner that knows the latest states.
  bool RunFramesUntil(const std::function<bool()>& done, double seconds) {
    return RunUntil(
        [&] {
          Follow();
          return stopped || done();
        },
        seconds);
  }

  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<RoundRunner> runner;
  bool stopped = false;
};

TEST_F(RoundRunnerTest, ARoundThatReachesItsResultPrintsItsSummary) {
  RoundRunnerOptions o;
  o.rounds = 1;
  o.declineOffers = true;
  Use(o);
  ASSERT_TRUE(RunFramesUntil([this] { return profile().state == PlayerState::PLAYING; }, 10.0));
  // These two values are set by hand because the expected line below spells them out.
  profile().playerData.Kill = 4;
  profile().playerData.Score = 520;
  RunSeconds(0.5);
  Follow();
  // The player's tank falls.
  profile().deadDelay = 1.0f;
  profile().state = PlayerState::DEAD;
  ASSERT_TRUE(RunFramesUntil([this] { return runner->roundsSettled() == 1; }, 20.0)) << err.str();
  const std::string line = out.str();
  std::smatch m;
  const std::regex form(
      R"(^round 1 mode=classic seconds=(\d+\.\d) kills=4 score=520 rank=(\d+) coins=(\d+) bonus=0 level=(\d+)\n$)");
  ASSERT_TRUE(std::regex_match(line, m, form)) << line;
  EXPECT_EQ(std::stoi(m[2]), profile().roundRank);
  EXPECT_EQ(std::stoi(m[3]), profile().CacuMoney());
  EXPECT_EQ(std::stoi(m[4]), profile().localData.PlayerLevel);
  char seconds[16];
  // Formatted to one decimal like the printed value, so the two are compared as text and rounding
  // cannot make them differ.
  std::snprintf(seconds, sizeof seconds, "%.1f", profile().playerData.TotalPlayTime);
  EXPECT_EQ(m[1].str(), seconds);
  EXPECT_TRUE(stopped) << "one round asked, one played";
  EXPECT_EQ(runner->exitCode(), 0);
}

TEST_F(RoundRunnerTest, ALostNetworkAbandonsTheRoundAndTheNextOneStarts) {
  RoundRunnerOptions o;
  o.rounds = 2;
  o.declineOffers = true;
  Use(o);
  ASSERT_TRUE(RunFramesUntil([this] { return profile().state == PlayerState::PLAYING; }, 10.0));
  engine::Platform::SetNetworkReachable(false);
  ASSERT_TRUE(RunFramesUntil([this] { return runner->roundsSettled() == 1; }, 3.0));
  // The whole output is compared: an abandoned round gets this line and no score, rank or coins.
  EXPECT_EQ(out.str(), "round 1 mode=classic abandoned\n");
  engine::Platform::SetNetworkReachable(true);
  ASSERT_TRUE(RunFramesUntil([this] { return runner->roundsStarted() == 2; }, 3.0));
  // Two rounds were asked for and one is settled, so the run has to go on.
  EXPECT_FALSE(stopped);
}

TEST_F(RoundRunnerTest, ARoundThatDoesNotEndInTimeEndsTheRunWithAnError) {
  RoundRunnerOptions o;
  o.rounds = 1;
  // Shorter than the 6 seconds waited below, so the limit is reached within the wait.
  o.roundTimeLimit = 4.0;
  Use(o);
  ASSERT_TRUE(RunFramesUntil([this] { return profile().state == PlayerState::PLAYING; }, 10.0));
  // Nothing can harm the player for the test: the round would go on.
  ASSERT_TRUE(RunFramesUntil([this] {
    if (player() != nullptr) profile().playerData.Hp = std::max(profile().playerData.Hp, 1);
    profile().roundPlayTime = 180.0f;
    // The condition is never met, so only the runner stopping can end the wait early.
    return false;
  }, 6.0) || stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(runner->exitCode(), 1);
  EXPECT_NE(err.str().find("round 1 did not end after"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
