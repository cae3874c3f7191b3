#pragma once

#include <string>

#include "game/shell/game_state.h"

class ADService;
class GameConfig;

// Small things every menu screen reaches for: the configuration, the ad door, the root
// controller's state, and the home page refresh that several screens ask for after a change.
namespace screen_common {

// The configuration of the running game (null before start-up).
GameConfig* Config();
// The ad service, or null before start-up.
ADService* Ads();
// Rewarded advertisements can be offered now.
bool RewardAdsAvailable();
// Sets the root controller's top-level state (nothing before start-up).
void SetGameState(GameState state);
// Refreshes the home page's player block and markers when the home page exists.
void RefreshHomePage();
// Logs a (category, key, value) usage event.
void Log(const std::string& category, const std::string& key, const std::string& value);
void Log(const std::string& category, const std::string& key, long long value);

// "m_1000" -> coin, "d_30" -> diamond: the small icon of a reward text, and its amount.
std::string RewardIcon(const std::string& reward);
std::string RewardAmount(const std::string& reward);

// Seconds as "mm:ss".
std::string MinutesSeconds(int seconds);

}  // namespace screen_common

namespace screen_common {
// A nickname as typed: control characters (tabs, line breaks, escapes) are dropped.
std::string CleanNickname(const std::string& typed);
}  // namespace screen_common
