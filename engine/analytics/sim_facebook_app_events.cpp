/*
 * Takes app events, shapes them into JSON lines and hands them to the shared AnalyticsSim for
 * writing. Init() must finish successfully first: until then activations and events are dropped
 * uncounted. The flags, counters and generation live in one process-wide state, and completion
 * depends on AnalyticsSim::Update() being called.
 */
#include "engine/analytics/sim_facebook_app_events.h"

#include <cmath>

#include "engine/analytics/analytics_sim.h"

namespace engine::analytics {
namespace {
struct State {
  bool initialized = false;
  bool initRunning = false;
  int activations = 0;
  int events = 0;
  std::uint64_t generation = 0;  // a Reset forgets initialisations in flight
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void SimFacebookAppEvents::Init(std::function<void()> onInitComplete,
                                std::function<void(bool)> onHideUnity) {
  (void)onHideUnity;  // no app is hidden on the desktop
  State& s = state();
  // A call made while one is running or after success returns without keeping its callback. After
  // a failed initialisation both flags are false, so Init() can be called again.
  if (s.initialized || s.initRunning) return;
  s.initRunning = true;
  AnalyticsSim& sim = AnalyticsSim::Shared();
  std::uint64_t generation = s.generation;
  // Read when Init() is called, so a different setting by the time the timer fires has no effect
  // on this run.
  bool fails = sim.settings().facebookInitFails;
  sim.After(sim.settings().facebookInitSeconds,
            [generation, fails, done = std::move(onInitComplete)] {
              State& now = state();
              if (now.generation != generation) return;
              now.initRunning = false;
              now.initialized = !fails;
              // Called after failure as well, with the flags already set, so the callback can ask
              // IsInitialized() how it went.
              if (done) done();
            });
}

bool SimFacebookAppEvents::IsInitialized() {
  return state().initialized;
}

void SimFacebookAppEvents::ActivateApp() {
  if (state().initialized) ++state().activations;
}

void SimFacebookAppEvents::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                       const AppEventParameters& parameters) {
  if (!state().initialized) return;
  AnalyticsSim& sim = AnalyticsSim::Shared();
  nlohmann::ordered_json line;
  line["t"] = sim.Now();
  line["name"] = sim.Limit(name, kMaxNameLength, "Facebook event name");
  // JSON has no NaN or infinity, so such a sum is left out and the event is still written.
  if (valueToSum && std::isfinite(*valueToSum)) line["value"] = *valueToSum;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    // Names that share their first 40 characters end up as one key, and the later value replaces
    // the earlier.
    std::string k = sim.Limit(key, kMaxNameLength, "Facebook parameter name");
    if (const auto* text = std::get_if<std::string>(&value)) {
      params[k] = sim.Limit(*text, kMaxTextValueLength, "Facebook parameter value");
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
      params[k] = *whole;
    } else {
      // Only double is left in the variant here. A non-finite number is written as null, which
      // keeps the key in the line.
      double real = std::get<double>(value);
      params[k] = std::isfinite(real) ? nlohmann::ordered_json(real) : nlohmann::ordered_json();
    }
  }
  line["params"] = std::move(params);
  sim.Append("facebook.jsonl", line);
  // Counts accepted events, even when Append() writes nothing for want of a folder.
  ++state().events;
}

int SimFacebookAppEvents::activationCount() {
  return state().activations;
}

int SimFacebookAppEvents::eventCount() {
  return state().events;
}

void SimFacebookAppEvents::Reset() {
  // The generation outlives the wipe, raised by one, so a timer started earlier finds a mismatch
  // and skips its completion callback.
  std::uint64_t generation = state().generation + 1;
  state() = State{};
  state().generation = generation;
}

}  // namespace engine::analytics
