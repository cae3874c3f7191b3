/*
 * Simulates ad placements that load, get shown and load again, with latency, fill and failure odds
 * taken from the AdSim settings. One process-wide state holds the initialisation flags and the
 * placements. IsReady() starts a load as well as answering, Show() uses the loaded ad up, and the
 * end of the overlay starts the next load. Callbacks handed to AdSim::After carry the generation
 * they were made in and do nothing if Reset() has come between.
 */
#include "engine/adsim/sim_unity_ads.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "engine/adsim/ad_sim.h"

namespace engine::adsim {
namespace {
struct Placement {
  bool ready = false;
  bool loading = false;
};
struct State {
  bool initializing = false;
  bool initialized = false;
  std::uint64_t generation = 0;
  std::map<std::string, Placement> placements;
};
State& state() {
  static State s;
  return s;
}
const NetworkSimSettings& Net() {
  return AdSim::Shared().settings().unity;
}

bool IsRewardedPlacement(std::string id) {
  // Works on its own copy, so "MyRewardedVideo" matches while the caller's id keeps its case. The
  // lambda takes unsigned char because std::tolower is undefined for negative values.
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id.find("reward") != std::string::npos;
}

void LoadPlacement(const std::string& id) {
  State& s = state();
  Placement& p = s.placements[id];
  // Makes repeated polling harmless: a placement has at most one load running, and a ready one is
  // not loaded again.
  if (p.ready || p.loading) return;
  p.loading = true;
  AdSim& sim = AdSim::Shared();
  // The outcome is drawn when the load starts, not when it ends. With a fill of 0.8, a draw of 0.5
  // fills and 0.9 does not.
  bool filled = sim.Chance() < Net().fill;
  std::uint64_t generation = s.generation;
  sim.After(sim.Latency(Net()), [id, filled, generation] {
    State& now = state();
    if (now.generation != generation) return;
    Placement& placement = now.placements[id];
    // Must be cleared before the retry below, or the check at the top of LoadPlacement() would
    // return and the placement would stay loading.
    placement.loading = false;
    if (filled) {
      placement.ready = true;
    } else {
      LoadPlacement(id);  // the library tries again by itself
    }
  });
}
}  // namespace

bool SimUnityAds::isSupported() {
  return true;
}

bool SimUnityAds::isInitialized() {
  return state().initialized;
}

void SimUnityAds::Initialize(const std::string& gameId, bool testMode) {
  (void)gameId;
  (void)testMode;
  State& s = state();
  if (s.initialized || s.initializing) return;
  s.initializing = true;
  std::uint64_t generation = s.generation;
  AdSim& sim = AdSim::Shared();
  sim.After(sim.Latency(Net()), [generation] {
    State& now = state();
    if (now.generation != generation) return;
    now.initializing = false;
    now.initialized = true;
    std::vector<std::string> asked;
    for (const auto& [id, placement] : now.placements) asked.push_back(id);
    for (const auto& id : asked) LoadPlacement(id);
  });
}

bool SimUnityAds::IsReady(const std::string& placementId) {
  State& s = state();
  if (!s.initialized) {
    s.placements.try_emplace(placementId);  // remembered, loaded once initialised
    return false;
  }
  LoadPlacement(placementId);
  return s.placements[placementId].ready;
}

void SimUnityAds::Show(const std::string& placementId, SimShowOptions options) {
  State& s = state();
  AdSim& sim = AdSim::Shared();
  // Drops the result if Reset() ran while the ad was open, and allows for an empty callback.
  auto result = [cb = options.resultCallback, generation = s.generation](SimShowResult r) {
    if (state().generation == generation && cb) cb(r);
  };
  // find() rather than operator[], so that showing an unknown id fails without adding it to the
  // map.
  auto it = s.placements.find(placementId);
  // The random failure is drawn last, only when the show could otherwise go ahead. A failed show
  // leaves `ready` as it was, so the same ad can be tried again.
  if (!s.initialized || it == s.placements.end() || !it->second.ready || sim.overlay().active() ||
      sim.Chance() < Net().showFailure) {
    sim.After(0.0, [result] { result(SimShowResult::Failed); });
    return;
  }
  it->second.ready = false;
  bool rewarded = IsRewardedPlacement(placementId);
  double length = rewarded ? Net().rewardedSeconds : Net().interstitialSeconds;
  sim.overlay().Begin(rewarded ? AdKind::Rewarded : AdKind::Interstitial, "Unity", length,
                      [result, placementId](AdEnd end) {
                        // Any end other than Completed counts as Skipped, for interstitials too.
                        result(end == AdEnd::Completed ? SimShowResult::Finished
                                                       : SimShowResult::Skipped);
                        // Runs after the result callback, which therefore still sees the shown ad
                        // as used up.
                        LoadPlacement(placementId);
                      });
}

const char* SimUnityAds::ResultName(SimShowResult result) {
  switch (result) {
    case SimShowResult::Failed:
      return "Failed";
    case SimShowResult::Skipped:
      return "Skipped";
    case SimShowResult::Finished:
      return "Finished";
  }
  return "Failed";
}

void SimUnityAds::Reset() {
  // Carried over the wipe and raised by one; restarting at 0 would let callbacks from the first
  // generation match again.
  std::uint64_t generation = state().generation + 1;
  state() = State{};
  state().generation = generation;
}

}  // namespace engine::adsim
