/*
 * Gives the menu screens access to the running game and small text conversions, keeping no state
 * of its own. The accessors start at the root controller and return null, return false or do
 * nothing while it or the needed service is absent, so screens can call them before start-up.
 */
#include "game/screens/screen_common.h"

#include <cstdio>

#include "game/ads/ad_service.h"
#include "game/ads/zuv_log_event_manager.h"
#include "game/screens/home_page_view.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace screen_common {

GameConfig* Config() {
  GameControler* c = GameControler::GetInstance();
  return c != nullptr ? c->config : nullptr;
}

ADService* Ads() {
  GameControler* c = GameControler::GetInstance();
  return c != nullptr && c->service != nullptr ? c->service->adService : nullptr;
}

bool RewardAdsAvailable() {
  ADService* ads = Ads();
  return ads != nullptr && ads->RewardADEnabled();
}

void SetGameState(GameState state) {
  if (GameControler* c = GameControler::GetInstance()) c->setGameState(state);
}

void RefreshHomePage() {
  if (auto* home = UIManager::GetUI<HomePageView>(UIType::HomePage)) home->ChangeUserInfo();
}

void Log(const std::string& category, const std::string& key, const std::string& value) {
  ZUVUtility::ZUVLogEventManager::LogEvent(category, key, value);
}

void Log(const std::string& category, const std::string& key, long long value) {
  ZUVUtility::ZUVLogEventManager::LogEvent(category, key, value);
}

// Only the first letter decides: "d_30" gives the diamond icon, and anything else, an empty text
// included, gives the coin.
std::string RewardIcon(const std::string& reward) {
  return reward.rfind("d", 0) == 0 ? "ui://caozuo/zuanshi2" : "ui://caozuo/jinbix";
}

// Cuts after the first underscore, so "m_1000" gives "1000"; a text without one is returned whole.
std::string RewardAmount(const std::string& reward) {
  auto cut = reward.find('_');
  return cut == std::string::npos ? reward : reward.substr(cut + 1);
}

std::string MinutesSeconds(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace screen_common

namespace screen_common {
std::string CleanNickname(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    // Without the unsigned cast, bytes of multi-byte UTF-8 characters could be negative where char
    // is signed and would be dropped as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    out.push_back(c);
  }
  return out;
}
}  // namespace screen_common
