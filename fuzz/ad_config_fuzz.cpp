#include <cstdlib>
#include <string>

#include "engine/adsim/ad_sim.h"
#include "engine/adsim/sim_unity_ads.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "fuzz/fuzz_targets.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_manager.h"

namespace {
void Quiet() {
  static const bool once = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)once;
}
}  // namespace

// The ad configuration reader on its own: a text is read or refused with a message.
int FuzzAdConfig(const std::uint8_t* data, std::size_t size) {
  Quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto config = ZUVUtility::ParseAdConfig(text, "fuzz", &error);
  if (!config && error.empty()) std::abort();
  return 0;
}

// The configuration server's answer as the ad manager takes it: a refused body leaves nothing
// cached, a taken one is cached verbatim and reads back; the ads start in both cases.
int FuzzAdAnswer(const std::uint8_t* data, std::size_t size) {
  Quiet();
  engine::Preferences prefs;
  engine::Preferences::InstallShared(&prefs);
  engine::adsim::AdSim sim;  // the adapters' loads wait here and go with it
  engine::adsim::AdSim::InstallShared(&sim);
  engine::adsim::SimUnityAds::Reset();
  const std::string body(reinterpret_cast<const char*>(data), size);
  {
    ZUVUtility::AdManager manager;
    bool taken = manager.TakeConfigAnswer(true, body, "", false);
    bool cached = prefs.HasKey("__ZUV_CONFIG_KEY");
    if (taken != cached) std::abort();
    if (taken && (prefs.GetString("__ZUV_CONFIG_KEY") != body ||
                  !ZUVUtility::ParseAdConfig(body, "cache").has_value() ||
                  !manager.adsInitialized())) {
      std::abort();
    }
  }
  engine::adsim::SimUnityAds::Reset();
  engine::adsim::AdSim::InstallShared(nullptr);
  engine::Preferences::InstallShared(nullptr);
  return 0;
}
