#include "round_runner.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/platform.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/rounds/game_create_service.h"
#include "game/screens/home_page_view.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

namespace {

// A round that reached its result leaves the field for the arena routines to clear (they look
// every 0.1 s) before the next round starts, as the result screen gives them time to.
constexpr double kPauseBetweenRounds = 0.5;
// Seconds from the round-end decision to the point the pause above is counted from.
constexpr double kSettleAfterOver = 0.5;

}  // namespace

RoundRunner::RoundRunner(RoundRunnerOptions options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err) {}

const char* RoundRunner::ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::CHAO_MODE:
      return "chaos";
    case GameMode::TEAM_3V3_MODE:
      return "team";
    case GameMode::CLASSIC_MODE:
      break;
  }
  return "classic";
}

std::string RoundRunner::LockedReason(GameMode mode, int playerLevel, int unlockLevel,
                                      bool debug) {
  if (mode == GameMode::TEAM_3V3_MODE) return "the team mode cannot be played";
  if (mode != GameMode::CHAO_MODE || debug || playerLevel >= unlockLevel) return {};
  return "the chaos mode opens at profile level " + std::to_string(unlockLevel) +
         " and this profile is at level " + std::to_string(playerLevel) +
         "; play classic rounds first (or start with --debug)";
}

void RoundRunner::OnStateEntered(GameState state) {
  switch (state) {
    case GameState::INIT:
      wantStart_ = true;
      break;
    case GameState::NEWPLAY:
      if (!inRound_) newPlayEntered_ = true;
      break;
    case GameState::OVER:
      if (inRound_) overEntered_ = true;
      break;
    case GameState::RESULT:
      if (inRound_) resultEntered_ = true;
      break;
    case GameState::HOME:
    case GameState::BULLETSHOP:
    case GameState::UPGRADE:
    case GameState::TASK:
    case GameState::PLAYERINFO:
      if (inRound_ && !resultEntered_) homeEntered_ = true;
      break;
    default:
      break;
  }
}

bool RoundRunner::Fail(const std::string& message) {
  err_ << "tankarena: " << message << "\n" << std::flush;
  exitCode_ = 1;
  stop_ = true;
  return false;
}

bool RoundRunner::StartRound(GameControler& controller, double now) {
  UserData& profile = UserData::GetInstance();
  const GameConfig& config = *controller.config;
  std::string locked = LockedReason(options_.mode, profile.localData.PlayerLevel,
                                    config.ChaosModeUnlockLevel, config.IsDebugMode);
  if (!locked.empty()) return Fail(locked);

  // The home page's mode button, when the home page is up and the button plays.
  if (auto* home = UIManager::GetUI<HomePageView>(UIType::HomePage); home != nullptr) {
    if (home->PressMode(options_.mode)) {
      newPlayEntered_ = false;
      ++started_;
      inRound_ = true;
      resultEntered_ = false;
      homeEntered_ = false;
      roundStart_ = now;
      if (profile.state != PlayerState::CHECK_MAP) homeEntered_ = true;
      return true;
    }
  }
  // Otherwise as that button does: the mode, no tried tank or shell, the tank remembered.
  profile.mode = options_.mode;
  profile.IsTryTankPlay = false;
  profile.IsTryBulletPlay = false;
  profile.localData.LastTankID = profile.playerData.ID;
  profile.NewPlay();
  ++started_;
  inRound_ = true;
  resultEntered_ = false;
  homeEntered_ = false;
  roundStart_ = now;
  controller.setGameState(GameState::NEWPLAY);
  // Without a network the start only shows the disconnect screen: the round never began.
  if (profile.state != PlayerState::CHECK_MAP) {
    homeEntered_ = true;
    return true;
  }
  profile.Save();
  return true;
}

void RoundRunner::Settle(bool abandoned) {
  UserData& profile = UserData::GetInstance();
  const char* mode = ModeName(profile.mode);
  inRound_ = false;
  ++settled_;
  if (abandoned) {
    out_ << "round " << started_ << " mode=" << mode << " abandoned\n" << std::flush;
    GameTrace::RoundAbandoned(mode);
    return;
  }
  // The coins CacuMoney gave at the round's end; anything above them came from the extra-coin
  // offer. A round that paid nothing (left from the result path) reports 0.
  const int paid = profile.roundRounceMoeny;
  const int base = paid > 0 ? std::min(paid, profile.CacuMoney()) : 0;
  GameTrace::RoundEndFields f;
  f.mode = mode;
  f.seconds = profile.playerData.TotalPlayTime;
  f.kills = profile.playerData.Kill;
  f.score = profile.playerData.Score;
  f.rank = profile.roundRank;
  f.coins = base;
  f.bonus = paid - base;
  f.level = profile.localData.PlayerLevel;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", f.seconds);
  out_ << "round " << started_ << " mode=" << mode << " seconds=" << seconds
       << " kills=" << f.kills << " score=" << f.score << " rank=" << f.rank
       << " coins=" << f.coins << " bonus=" << f.bonus << " level=" << f.level << "\n"
       << std::flush;
  GameTrace::RoundEnd(f);
}

void RoundRunner::DeclineOffers(GameControler& controller) {
  auto shown = [](UIType type) {
    GUIViewBase* screen = UIManager::GetUI(type);
    return screen != nullptr && screen->IsShow();
  };
  UserData& profile = UserData::GetInstance();
  if (shown(UIType::ReLifeView)) {
    // The revive offer's cancel: the round is over for good.
    UIManager::HideUI(UIType::ReLifeView);
    profile.lifeCount = 0;
    controller.setGameState(GameState::OVER);
  } else if (shown(UIType::ReWardView)) {
    // The extra-coin offer's next button.
    UIManager::HideUI(UIType::ReWardView);
    controller.setGameState(GameState::RESULT);
  }
}

bool RoundRunner::Tick(double now) {
  if (stop_) return false;
  GameControler* controller = GameControler::GetInstance();
  if (controller == nullptr || controller->service == nullptr) return true;

  if (options_.startByScreens && newPlayEntered_ && !inRound_) {
    // A round the bot started from the home page (or the result's replay).
    newPlayEntered_ = false;
    ++started_;
    inRound_ = true;
    resultEntered_ = false;
    // Without a network the start only showed the disconnect screen.
    homeEntered_ = !engine::Platform::NetworkReachable();
    roundStart_ = now;
  }

  if (overEntered_) {
    overEntered_ = false;
    overAt_ = now;
  }

  if (inRound_ && options_.declineOffers && !resultEntered_ && !homeEntered_ &&
      controller->gameState() == GameState::OVER) {
    DeclineOffers(*controller);
  }

  if (inRound_ && (resultEntered_ || homeEntered_)) {
    const bool abandoned = !resultEntered_;
    Settle(abandoned);
    GameCreateService* create = controller->service->createService;
    if (abandoned && create != nullptr && create->lastError()) {
      // The arena will not load any better next time.
      return Fail(*create->lastError());
    }
    // The next round starts a fixed time after the round-end decision, however many frames the
    // offers took to answer (whether an advertisement was ready varies from run to run).
    roundStart_ = !abandoned && overAt_ > 0.0 ? std::max(now, overAt_ + kSettleAfterOver) : now;
    const bool more = !options_.rounds || settled_ < *options_.rounds;
    // Without a count the result screen stays for the player, whose buttons lead on.
    if (!options_.rounds) return true;
    if (!more) {
      if (controller->gameState() == GameState::RESULT) controller->setGameState(GameState::HOME);
      stop_ = true;
      return false;
    }
    wantStart_ = true;
    return true;
  }

  if (wantStart_ && !inRound_ && !options_.startByScreens &&
      (started_ == 0 || now - roundStart_ >= kPauseBetweenRounds)) {
    wantStart_ = false;
    return StartRound(*controller, now);
  }

  if (inRound_ && options_.roundTimeLimit && now - roundStart_ > *options_.roundTimeLimit) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.0f", *options_.roundTimeLimit / 60.0);
    return Fail("round " + std::to_string(started_) + " did not end after " + limit +
                " minutes of game time");
  }
  return true;
}
