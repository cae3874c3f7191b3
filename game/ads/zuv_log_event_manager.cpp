/*
 * Sends each usage event to Facebook and then Firebase, and keeps a bounded history of calls. The
 * short LogEvent records its own entry, wraps its single value in a parameter list and passes it
 * to the full LogEvent; the ad helpers build their lists and call the full one directly with the
 * ad flag set. The remaining calls pass set-up and pause changes on to the two forwarders.
 */
#include "game/ads/zuv_log_event_manager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/ads/fb_sdk_manager.h"
#include "game/ads/firebase_manager.h"

namespace ZUVUtility {
namespace {
std::deque<LoggedEvent>& HistoryStore() {
  // Built on first use, so it is ready even for an event logged during static initialisation.
  static std::deque<LoggedEvent> history;
  return history;
}

void Remember(LoggedEvent event) {
  auto& history = HistoryStore();
  history.push_back(std::move(event));
  // Trimmed after the push: with 256 entries kept, the 257th pushes out the oldest.
  if (history.size() > ZUVLogEventManager::kHistory) history.pop_front();
}

// The ordered JSON type keeps the parameters as written, where the plain one would sort the keys.
// A repeated key keeps its first place and takes the last value. An empty list gives "{}", unlike
// the "EMPTY" used for no list.
nlohmann::ordered_json ToJson(const EventParameters& parameters) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    std::visit([&j, &k = key](const auto& v) { j[k] = v; }, value);
  }
  return j;
}
}  // namespace

// Whole 5 gives "5" and real 5.0 gives "5.0". NaN and infinities become "0", since JSON has no
// form for them and would give "null".
std::string EventValueText(const EventValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  double real = std::get<double>(value);
  if (!std::isfinite(real)) return "0";
  // The shortest text that reads back as the same number.
  return nlohmann::json(real).dump();
}

void ZUVLogEventManager::LogEvent(const std::string& name, const std::string& paramName,
                                  std::optional<EventValue> paramValue) {
  EventValue value = paramValue ? std::move(*paramValue) : EventValue(std::int64_t{1});
  // The text is taken before the value is moved into the parameters below.
  Remember({name, paramName, EventValueText(value)});
  EventParameters parameters{{paramName, std::move(value)}};
  LogEvent(name, &parameters, false);
}

void ZUVLogEventManager::LogEvent(const std::string& name, const EventParameters* parameters,
                                  bool isAdLog) {
  // Ad events only: the short call has already stored its entry and passes false, so it is not
  // recorded twice.
  if (isAdLog) Remember({name, "", parameters ? ToJson(*parameters).dump() : "EMPTY"});
  // Facebook first; Firebase follows whatever happened there.
  FBSDKManager::FBLogEvent(name, parameters);
  FirebaseManager::Instance().LogEvent(name, parameters, isAdLog);
  // Tested first so that the JSON text is not built when debug output is off.
  if (engine::Log::DebugEnabled()) {
    engine::Log::Debug("[LogEvent] name: " + name + ", " +
                       (parameters ? ToJson(*parameters).dump() : std::string("EMPTY")));
  }
}

void ZUVLogEventManager::LogAdRequestEvent(const std::string& ad_id, const std::string& type,
                                           const std::string& network,
                                           const std::string& status) {
  EventParameters p{{"AdUnitID", ad_id}, {"Type", type}, {"Network", network}, {"Status", status}};
  LogEvent("MyEvent_AdvertisementRequest", &p, true);
}

// Status comes first here, unlike in the other two ad helpers; all arguments are strings, so a
// swapped pair still compiles.
void ZUVLogEventManager::LogAdChanceEvent(const std::string& status, const std::string& type,
                                          const std::string& network,
                                          const std::string& detail) {
  EventParameters p{{"Status", status}, {"Type", type}, {"Network", network}, {"detail", detail}};
  LogEvent("MyEvent_AdvertisementChance", &p, true);
}

void ZUVLogEventManager::LogAdShowEvent(const std::string& ad_id, const std::string& type,
                                        const std::string& network, const std::string& status,
                                        const std::string& position) {
  EventParameters p{{"AdUnitID", ad_id},
                    {"Type", type},
                    {"Network", network},
                    {"Status", status},
                    {"Position", position}};
  LogEvent("MyEvent_AdvertisementShow", &p, true);
}

void ZUVLogEventManager::SetUseBigQueryLog(bool use) {
  FirebaseManager::Instance().UseBigQueryLog = use;
}

// Call before Init(), which starts the check routine on this host.
void ZUVLogEventManager::SetHost(engine::Behaviour* host) {
  FirebaseManager::Instance().host = host;
}

void ZUVLogEventManager::ReleaseHost(engine::Behaviour* host) {
  FirebaseManager::Instance().ReleaseHost(host);
}

void ZUVLogEventManager::Init() {
  FirebaseManager::Instance().Init();
  FBSDKManager::Init();
}

void ZUVLogEventManager::OnCreated() {
  FBSDKManager::OnCreated();
}

void ZUVLogEventManager::OnPauseChanged(bool paused) {
  FBSDKManager::OnPauseChanged(paused);
}

// This is the live store, not a copy: later events change it.
const std::deque<LoggedEvent>& ZUVLogEventManager::History() {
  return HistoryStore();
}

void ZUVLogEventManager::ClearHistory() {
  HistoryStore().clear();
}

}  // namespace ZUVUtility
