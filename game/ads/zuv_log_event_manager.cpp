#include "game/ads/zuv_log_event_manager.h"

#include "engine/core/log.h"

namespace ZUVUtility {
namespace {
std::deque<LoggedEvent>& HistoryStore() {
  static std::deque<LoggedEvent> history;
  return history;
}
}  // namespace

void ZUVLogEventManager::LogEvent(const std::string& category, const std::string& key,
                                  const std::string& value) {
  auto& history = HistoryStore();
  history.push_back({category, key, value});
  if (history.size() > kHistory) history.pop_front();
  if (engine::Log::DebugEnabled()) {
    engine::Log::Debug("event " + category + " / " + key + " / " + value);
  }
}

const std::deque<LoggedEvent>& ZUVLogEventManager::History() {
  return HistoryStore();
}

void ZUVLogEventManager::ClearHistory() {
  HistoryStore().clear();
}

}  // namespace ZUVUtility
