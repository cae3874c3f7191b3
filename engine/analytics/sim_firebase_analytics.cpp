/*
 * Turns events into JSON lines for the shared AnalyticsSim once repeated CheckDependencies() calls
 * have opened the gate. Asking available() does not advance the check. Both LogEvent() overloads
 * meet in Write(), which cuts the texts and counts the event.
 */
#include "engine/analytics/sim_firebase_analytics.h"

#include "engine/analytics/analytics_sim.h"

namespace engine::analytics {
namespace {
struct State {
  int checks = 0;
  bool available = false;
  int events = 0;
};
State& state() {
  static State s;
  return s;
}

void Write(const std::string& name, const std::vector<FirebaseParameter>* parameters) {
  AnalyticsSim& sim = AnalyticsSim::Shared();
  nlohmann::ordered_json line;
  line["t"] = sim.Now();
  line["name"] = sim.Limit(name, kMaxNameLength, "Firebase event name");
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A null list still gives an empty "params" object, so each line has the same fields.
  if (parameters != nullptr) {
    for (const auto& p : *parameters) {
      params[sim.Limit(p.name, kMaxNameLength, "Firebase parameter name")] =
          sim.Limit(p.value, kMaxTextValueLength, "Firebase parameter value");
    }
  }
  line["params"] = std::move(params);
  sim.Append("firebase.jsonl", line);
  ++state().events;
}
}  // namespace

DependencyStatus SimFirebaseAnalytics::CheckDependencies() {
  State& s = state();
  // With a setting of 1, the first check compares 1 > 1 and refuses, and the second compares 2 > 1
  // and passes. Once available, counting stops.
  if (!s.available && ++s.checks > AnalyticsSim::Shared().settings().firebaseChecksBeforeAvailable) {
    s.available = true;
  }
  return s.available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
}

bool SimFirebaseAnalytics::available() {
  return state().available;
}

void SimFirebaseAnalytics::LogEvent(const std::string& name) {
  if (!state().available) return;
  Write(name, nullptr);
}

void SimFirebaseAnalytics::LogEvent(const std::string& name,
                                    const std::vector<FirebaseParameter>& parameters) {
  if (!state().available) return;
  Write(name, &parameters);
}

int SimFirebaseAnalytics::eventCount() {
  return state().events;
}

void SimFirebaseAnalytics::Reset() {
  state() = State{};
}

}  // namespace engine::analytics
