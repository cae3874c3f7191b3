#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/ads/log_event_queue_item.h"

namespace engine {
class Behaviour;
}

namespace ZUVUtility {

// Forwards events to Firebase Analytics. Until the service's dependency check has passed,
// events wait in a queue (unbounded) and are sent, oldest first, as soon as it has. Ad events
// go to Firebase only when UseBigQueryLog is on. Main thread only.
class FirebaseManager {
 public:
  static FirebaseManager& Instance();

  // Starts the check routine on `host`: every 0.1 s of real time until the check passes.
  void Init();
  void LogEvent(const std::string& name, const EventParameters* parameters, bool isAdLog);
  void ExecuteLogQueue();
  // The host is going: its routines end with it.
  void ReleaseHost(engine::Behaviour* leaving);

  bool available() const { return _firebaseAvailabled; }
  static std::vector<LogEventQueueItem> logEventQueueItems;
  engine::Behaviour* host = nullptr;
  bool UseBigQueryLog = false;

  // A fresh forwarder with an empty queue (tests).
  static void ResetInstance();

 private:
  engine::Routine CheckRoutine();
  void DoFirebaseLogEvent(const std::string& name, const EventParameters* parameters);

  bool _firebaseAvailabled = false;
  engine::RoutineHandle check_;
};

}  // namespace ZUVUtility
