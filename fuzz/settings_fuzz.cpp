#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ad_settings.h"
#include "engine/adsim/ad_sim.h"
#include "engine/core/json_reader.h"
#include "fuzz/fuzz_targets.h"
#include "game/ads/ad_manager.h"

namespace {

bool InRange(double v, double lo, double hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

// What every network setting must be once read, whatever the file said.
bool Sound(const engine::adsim::NetworkSimSettings& n) {
  constexpr double kWeek = 86400.0 * 7;
  return InRange(n.fill, 0, 1) && InRange(n.showFailure, 0, 1) && InRange(n.latencyMin, 0, 3600) &&
         InRange(n.latencyMax, n.latencyMin, 3600) && InRange(n.expireSeconds, 0, kWeek) &&
         InRange(n.interstitialSeconds, 0, kWeek) && InRange(n.rewardedSeconds, 0, kWeek);
}

bool Same(const engine::adsim::NetworkSimSettings& a, const engine::adsim::NetworkSimSettings& b) {
  return a.fill == b.fill && a.latencyMin == b.latencyMin && a.latencyMax == b.latencyMax &&
         a.showFailure == b.showFailure && a.expireSeconds == b.expireSeconds &&
         a.interstitialSeconds == b.interstitialSeconds && a.rewardedSeconds == b.rewardedSeconds;
}

bool Same(const AdSettings& a, const AdSettings& b) {
  return a.adServer == b.adServer && a.sim.seed == b.sim.seed && Same(a.sim.admob, b.sim.admob) &&
         Same(a.sim.facebook, b.sim.facebook) && Same(a.sim.unity, b.sim.unity);
}

}  // namespace

// The launcher's settings.json: whatever the file holds, the settings read from it stay within
// their documented ranges, the server address is one the ad manager accepts, text that is not
// an object changes nothing and says so, and the simulated networks run on what was read.
int FuzzSettings(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AdSettings read;
  std::vector<std::string> warnings;
  ReadAdSettingsText(text, "settings.json", read, warnings);

  for (const auto* n : {&read.sim.admob, &read.sim.facebook, &read.sim.unity}) {
    if (!Sound(*n)) std::abort();
  }
  if (!read.adServer.empty() && !ZUVUtility::AdManager::IsAcceptableServerUrl(read.adServer)) {
    std::abort();
  }
  for (const std::string& w : warnings) {
    if (w.rfind("settings.json", 0) != 0) std::abort();  // every warning names the file
  }
  const auto json = engine::ReadJson(text, "settings.json", nullptr, 16);
  if ((!json || !json->is_object()) && (warnings.size() != 1 || !Same(read, AdSettings{}))) {
    std::abort();
  }

  engine::adsim::AdSim sim(read.sim);
  for (const auto* n : {&read.sim.admob, &read.sim.facebook, &read.sim.unity}) {
    const double delay = sim.Latency(*n);
    if (!InRange(delay, n->latencyMin, n->latencyMax)) std::abort();
  }
  const double chance = sim.Chance();
  if (!(chance >= 0.0 && chance < 1.0)) std::abort();
  return 0;
}
