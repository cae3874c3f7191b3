#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace ZUVUtility {

// One usage event: (category, key, value), with the value in its text form.
struct LoggedEvent {
  std::string category;
  std::string key;
  std::string value;
  bool operator==(const LoggedEvent&) const = default;
};

// The game's one call for usage events. Events are kept in a short in-memory history and
// written to the debug log; the analytics forwarders attach here when they land.
class ZUVLogEventManager {
 public:
  static void LogEvent(const std::string& category, const std::string& key,
                       const std::string& value);
  static void LogEvent(const std::string& category, const std::string& key, const char* value) {
    LogEvent(category, key, std::string(value));
  }
  static void LogEvent(const std::string& category, const std::string& key, long long value) {
    LogEvent(category, key, std::to_string(value));
  }
  static void LogEvent(const std::string& category, const std::string& key, int value) {
    LogEvent(category, key, std::to_string(value));
  }

  // The most recent events, oldest first (at most kHistory).
  static const std::deque<LoggedEvent>& History();
  static void ClearHistory();
  static constexpr std::size_t kHistory = 256;
};

}  // namespace ZUVUtility
