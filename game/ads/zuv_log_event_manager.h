#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Behaviour;
}

namespace ZUVUtility {

// A parameter value: text, whole number or real number.
using EventValue = std::variant<std::string, std::int64_t, double>;
// Parameters in the order they were written.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

// The text form of a value, as Firebase receives it.
std::string EventValueText(const EventValue& value);

// One usage event: (category, key, value), with the value in its text form.
struct LoggedEvent {
  std::string category;
  std::string key;
  std::string value;
  bool operator==(const LoggedEvent&) const = default;
};

// The one call for usage events. Every event goes to Facebook app events (FBSDKManager) and
// then to Firebase Analytics (FirebaseManager); each forwarder holds events back until its
// service is ready. The calls made are also kept in a short in-memory history.
class ZUVLogEventManager {
 public:
  // The short call the game uses: one parameter `paramName` with `paramValue`, or with the
  // whole number 1 when there is no value.
  static void LogEvent(const std::string& name, const std::string& paramName,
                       std::optional<EventValue> paramValue);
  static void LogEvent(const std::string& name, const std::string& paramName,
                       const std::string& value) {
    LogEvent(name, paramName, std::optional<EventValue>(value));
  }
  static void LogEvent(const std::string& name, const std::string& paramName, const char* value) {
    LogEvent(name, paramName, std::optional<EventValue>(std::string(value)));
  }
  static void LogEvent(const std::string& name, const std::string& paramName, long long value) {
    LogEvent(name, paramName, std::optional<EventValue>(static_cast<std::int64_t>(value)));
  }
  static void LogEvent(const std::string& name, const std::string& paramName, int value) {
    LogEvent(name, paramName, std::optional<EventValue>(static_cast<std::int64_t>(value)));
  }
  // The full call: `parameters` may be none.
  static void LogEvent(const std::string& name, const EventParameters* parameters, bool isAdLog);

  static void LogAdRequestEvent(const std::string& ad_id, const std::string& type,
                                const std::string& network, const std::string& status);
  static void LogAdChanceEvent(const std::string& status, const std::string& type,
                               const std::string& network, const std::string& detail);
  static void LogAdShowEvent(const std::string& ad_id, const std::string& type,
                             const std::string& network, const std::string& status,
                             const std::string& position);

  static void SetUseBigQueryLog(bool use);
  // The object that runs the Firebase forwarder's start-up routine.
  static void SetHost(engine::Behaviour* host);
  // Forgets `host` (and the routine it was running) if it is the one set.
  static void ReleaseHost(engine::Behaviour* host);
  // Starts both forwarders: Firebase's dependency check, then Facebook's initialisation.
  static void Init();
  // The ad manager's object was created: Facebook's early start.
  static void OnCreated();
  static void OnPauseChanged(bool paused);

  // The most recent calls, oldest first (at most kHistory). A full call is kept with an empty
  // key and its parameters written as JSON.
  static const std::deque<LoggedEvent>& History();
  static void ClearHistory();
  static constexpr std::size_t kHistory = 256;
};

}  // namespace ZUVUtility
