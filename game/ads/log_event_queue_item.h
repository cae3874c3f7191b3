#pragma once

#include <optional>
#include <string>

#include "game/ads/zuv_log_event_manager.h"

namespace ZUVUtility {

// An event held back until its service is ready.
struct LogEventQueueItem {
  std::string eventName;
  std::optional<EventParameters> parameters;  // none: the event carries no parameters
  bool isAdLog = false;                       // always false in queued items
};

}  // namespace ZUVUtility
