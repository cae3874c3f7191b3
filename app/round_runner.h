#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "game/profile/game_mode.h"
#include "game/shell/game_state.h"

class GameControler;

// What --play and --rounds ask for.
struct RoundRunnerOptions {
  GameMode mode = GameMode::CLASSIC_MODE;
  // Rounds to play before the run ends; none: keep playing (a window stays on the home page
  // after the round).
  std::optional<int> rounds;
  // Headless runs end with an error when a round is still going after this much game time.
  std::optional<double> roundTimeLimit;
  // Nobody is there to answer the revive and extra-coin offers: decline them as their cancel
  // and next buttons do (a bot that presses the screens' buttons turns this off).
  bool declineOffers = false;
  // A bot starts the rounds by pressing the home page's mode buttons: the runner only follows
  // and reports them (and ends the run after `rounds`).
  bool startByScreens = false;
};

// Starts rounds from the launcher the way the home page's mode buttons do, prints one summary
// line per round once its result is settled, and starts the next round or ends the run.
//
//   round 1 mode=classic seconds=180.0 kills=4 score=520 rank=3 coins=126 bonus=0 level=3
//   round 2 mode=classic abandoned
//
// The launcher hands it every top-level state as it is entered (before its entry action) and
// calls Tick once a frame, after the frame's systems ran.
class RoundRunner {
 public:
  // Game seconds after which a headless round counts as stuck.
  static constexpr double kHeadlessRoundLimit = 30.0 * 60.0;

  RoundRunner(RoundRunnerOptions options, std::ostream& out, std::ostream& err);

  void OnStateEntered(GameState state);
  // `now`: game seconds since start. Returns false when the run should end.
  bool Tick(double now);

  // 0 while all is well; 1 after a refused start, a stuck round or a broken arena.
  int exitCode() const { return exitCode_; }
  int roundsStarted() const { return started_; }
  int roundsSettled() const { return settled_; }

  static const char* ModeName(GameMode mode);
  // Why the mode cannot be started on this profile, or empty.
  static std::string LockedReason(GameMode mode, int playerLevel, int unlockLevel, bool debug);

 private:
  bool StartRound(GameControler& controller, double now);
  void Settle(bool abandoned);
  bool Fail(const std::string& message);
  void DeclineOffers(GameControler& controller);

  RoundRunnerOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  bool wantStart_ = false;
  bool inRound_ = false;
  bool resultEntered_ = false;
  bool homeEntered_ = false;
  bool newPlayEntered_ = false;
  bool overEntered_ = false;
  double overAt_ = 0.0;  // game time of the last round end decision
  bool stop_ = false;
  double roundStart_ = 0.0;
  int started_ = 0;
  int settled_ = 0;
  int exitCode_ = 0;
};
