#pragma once

#include <string>
#include <vector>

#include "game/ads/log_event_queue_item.h"

namespace ZUVUtility {

// Forwards every event to Facebook app events, with a value to sum of 1.0. Until the library
// is initialised events wait in a queue (unbounded), sent oldest first once it is. Its
// initialisation is requested once per run; a failed one is logged and not retried.
class FBSDKManager {
 public:
  static void Init();
  static void OnCreated();
  static void OnPauseChanged(bool paused);
  static void FBLogEvent(const std::string& name, const EventParameters* parameters);
  static void ExecuteLogQueue();

  static std::vector<LogEventQueueItem> logEventQueueItems;
  static bool callOnceInit;

  // Forgets the queue and the request (tests).
  static void Reset();

 private:
  static void OnInitComplete();
  static void Send(const std::string& name, const EventParameters* parameters);
};

}  // namespace ZUVUtility
