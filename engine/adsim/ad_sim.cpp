/*
 * Reads the simulation settings from JSON and drives the clock, timers and random draws that the
 * simulated networks share. Update moves the clock first, then runs the due timers, then gives the
 * same step to the overlay. One generator serves every draw, so results depend on the seed and on
 * the order in which the networks ask. Shared returns the installed simulator, or a built-in one
 * with default settings when none is installed.
 */
#include "engine/adsim/ad_sim.h"

#include <algorithm>
#include <cmath>

namespace engine::adsim {
namespace {
AdSim* g_shared = nullptr;
// Timer ids are unique across simulators, so a stale id never cancels another's timer.
AdSim::TimerId g_nextTimer = 1;

bool ReadProbability(const nlohmann::json& j, const char* key, double& out, std::string& error,
                     const std::string& where) {
  // A missing key leaves `out` as it was, which is how defaults and overrides build on each other.
  if (!j.contains(key)) return true;
  const auto& v = j.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
      v.get<double>() > 1.0) {
    error = where + key + " must be a number from 0 to 1";
    return false;
  }
  out = v.get<double>();
  return true;
}

bool ReadSeconds(const nlohmann::json& j, const char* key, double& out, std::string& error,
                 const std::string& where) {
  if (!j.contains(key)) return true;
  const auto& v = j.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
      v.get<double>() > 86400.0 * 7) {
    error = where + key + " must be a number of seconds (0 or more)";
    return false;
  }
  out = v.get<double>();
  return true;
}

bool ReadNetwork(const nlohmann::json& j, NetworkSimSettings& n, std::string& error,
                 const std::string& where) {
  if (!j.is_object()) {
    error = where + " must be an object";
    return false;
  }
  // Values are stored as they are read, so a failure can leave `n` half changed; FromJson works on
  // copies for that reason.
  if (!ReadProbability(j, "fill", n.fill, error, where) ||
      !ReadProbability(j, "showFailure", n.showFailure, error, where) ||
      !ReadSeconds(j, "expireSeconds", n.expireSeconds, error, where) ||
      !ReadSeconds(j, "interstitialSeconds", n.interstitialSeconds, error, where) ||
      !ReadSeconds(j, "rewardedSeconds", n.rewardedSeconds, error, where)) {
    return false;
  }
  if (j.contains("latency")) {
    const auto& v = j.at("latency");
    double lo = 0, hi = 0;
    if (v.is_number()) {
      // A single number means a fixed delay: 2 gives a minimum and maximum of 2.
      lo = hi = v.get<double>();
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      lo = v[0].get<double>();
      hi = v[1].get<double>();
    } else {
      error = where + "latency must be seconds or [min, max]";
      return false;
    }
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo < 0.0 || hi < lo || hi > 3600.0) {
      error = where + "latency must be seconds or [min, max] with 0 <= min <= max <= 3600";
      return false;
    }
    n.latencyMin = lo;
    n.latencyMax = hi;
  }
  return true;
}
}  // namespace

void AdSimSettings::SetFill(double fill) {
  admob.fill = facebook.fill = unity.fill = std::clamp(fill, 0.0, 1.0);
}

NetworkSimSettings& AdSimSettings::ForNetwork(const std::string& network) {
  if (network == "Facebook") return facebook;
  if (network == "Unity") return unity;
  return admob;
}

bool AdSimSettings::FromJson(const nlohmann::json& json, AdSimSettings& out, std::string& error) {
  if (!json.is_object()) {
    error = "adSim must be an object";
    return false;
  }
  // All reading goes into this copy, and `out` is assigned only after the last check has passed.
  AdSimSettings s = out;
  if (json.contains("seed")) {
    if (!json["seed"].is_number_unsigned()) {
      error = "adSim.seed must be a non-negative whole number";
      return false;
    }
    s.seed = json["seed"].get<std::uint64_t>();
  }
  NetworkSimSettings common = s.admob;
  if (!ReadNetwork(json, common, error, "adSim.")) return false;
  // Top-level values go to all three before the networks' own objects are read: a fill of 0.8 with
  // 0.2 under "Unity" ends as 0.8, 0.8 and 0.2.
  s.admob = s.facebook = s.unity = common;
  for (const char* name : {"Admob", "Facebook", "Unity"}) {
    if (!json.contains(name)) continue;
    if (!ReadNetwork(json[name], s.ForNetwork(name), error, std::string("adSim.") + name + "."))
      return false;
  }
  out = s;
  return true;
}

AdSim::AdSim() : AdSim(AdSimSettings{}) {}

// The seed is used here once; changing it later through mutableSettings does not restart the
// generator.
AdSim::AdSim(AdSimSettings settings) : settings_(settings), random_(settings.seed) {}

AdSim::~AdSim() {
  // Lets Shared go back to the fallback instead of returning a destroyed simulator.
  if (g_shared == this) g_shared = nullptr;
}

void AdSim::Update(double seconds) {
  now_ += std::max(0.0, seconds);
  // The search starts over after each callback, since a callback may set or cancel timers and so
  // invalidate iterators into the vector.
  for (;;) {
    // The earliest due timer first; ties in the order they were set.
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->at <= now_ && (due == timers_.end() || it->at < due->at)) due = it;
    }
    if (due == timers_.end()) break;
    auto callback = std::move(due->callback);
    // Removed before it runs, so the callback can use After and Cancel freely; cancelling its own
    // id there returns false.
    timers_.erase(due);
    callback();
  }
  // Comes after the timers, so an advertisement put up by one of them already gets this step's
  // time.
  overlay_.Advance(seconds);
}

AdSim::TimerId AdSim::After(double seconds, std::function<void()> callback) {
  // Ids start at 1, which leaves 0 free to mean no timer; Cancel(0) finds nothing and returns
  // false.
  TimerId id = g_nextTimer++;
  // A timer never fires within the Update that set it: at least a tick into the future.
  timers_.push_back({id, now_ + std::max(seconds, 1e-9), std::move(callback)});
  return id;
}

bool AdSim::Cancel(TimerId id) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

double AdSim::Chance() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

double AdSim::Latency(const NetworkSimSettings& network) {
  // A fixed latency takes no draw, so it does not shift the random sequence for later calls.
  if (network.latencyMax <= network.latencyMin) return network.latencyMin;
  return std::uniform_real_distribution<double>(network.latencyMin, network.latencyMax)(random_);
}

AdSim& AdSim::Shared() {
  static AdSim fallback;
  return g_shared != nullptr ? *g_shared : fallback;
}

void AdSim::InstallShared(AdSim* sim) {
  // Keeps a plain pointer without owning it, so the caller must keep `sim` alive; null brings the
  // fallback back.
  g_shared = sim;
}

}  // namespace engine::adsim
