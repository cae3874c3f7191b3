#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/adsim/ad_overlay.h"

namespace engine::adsim {

// How one simulated ad network behaves.
struct NetworkSimSettings {
  double fill = 1.0;               // chance, 0 to 1, that a load is filled
  double latencyMin = 0.5;         // seconds from a load to its report, drawn in [min, max]
  double latencyMax = 1.5;
  double showFailure = 0.0;        // chance, 0 to 1, that a show fails to start
  double expireSeconds = 3600.0;   // a loaded ad object stays valid this long (where used)
  double interstitialSeconds = 6.0;  // length of an interstitial advertisement
  double rewardedSeconds = 15.0;     // length of a rewarded advertisement
};

// The settings of the three stand-ins, keyed by the mediation's network names.
struct AdSimSettings {
  std::uint64_t seed = 1;
  NetworkSimSettings admob;
  NetworkSimSettings facebook;
  NetworkSimSettings unity;

  // Sets the fill of all three networks (the launcher's --ad-fill).
  void SetFill(double fill);
  NetworkSimSettings& ForNetwork(const std::string& network);

  // Reads the "adSim" object of settings.json:
  //   {"seed": 7, "fill": 0.8, "latency": [0.5, 1.5], "showFailure": 0, "expireSeconds": 3600,
  //    "interstitialSeconds": 6, "rewardedSeconds": 15,
  //    "Admob": {...same keys...}, "Facebook": {...}, "Unity": {...}}
  // Keys at the top apply to every network; a network's own object overrides them. Unknown keys
  // are ignored. On a wrong type or value returns false with `error` naming the key; `out` is
  // then unchanged.
  static bool FromJson(const nlohmann::json& json, AdSimSettings& out, std::string& error);
};

// Shared state of the simulated networks: their settings, one seeded random source, a clock of
// simulated seconds, main-thread timers and the advertisement overlay. Main thread only: the
// launcher (or a test) calls Update() once per frame with the frame's real time.
class AdSim {
 public:
  AdSim();
  explicit AdSim(AdSimSettings settings);
  ~AdSim();
  AdSim(const AdSim&) = delete;
  AdSim& operator=(const AdSim&) = delete;

  const AdSimSettings& settings() const { return settings_; }
  AdSimSettings& mutableSettings() { return settings_; }

  // Seconds of Update time so far.
  double now() const { return now_; }
  // Advances the clock, runs the timers that are due (in due order) and the overlay.
  void Update(double seconds);

  using TimerId = std::uint64_t;
  // Runs `callback` on the main thread once `seconds` have passed (never within this call).
  TimerId After(double seconds, std::function<void()> callback);
  bool Cancel(TimerId id);
  std::size_t pendingTimers() const { return timers_.size(); }

  // A draw in [0, 1) from the seeded source.
  double Chance();
  // A load's delay for that network.
  double Latency(const NetworkSimSettings& network);

  AdOverlay& overlay() { return overlay_; }

  static AdSim& Shared();
  static void InstallShared(AdSim* sim);

 private:
  struct Timer {
    TimerId id;
    double at;
    std::function<void()> callback;
  };

  AdSimSettings settings_;
  std::mt19937_64 random_;
  double now_ = 0.0;
  std::vector<Timer> timers_;
  AdOverlay overlay_;
};

}  // namespace engine::adsim
