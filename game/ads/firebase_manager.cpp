/*
 * Sends events to Firebase once its dependencies are available and queues them until then. Init
 * starts a routine on the host that polls for availability; when it succeeds, the queue is sent
 * and the routine ends. The host must therefore be set before Init. The instance is created on
 * first use, while the queue is static and outside it.
 */
#include "game/ads/firebase_manager.h"

#include <memory>

#include "engine/analytics/sim_firebase_analytics.h"
#include "engine/scene/behaviour.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {
namespace {
// A local static is built on first call, so use during start-up does not depend on the order of
// global initialisers.
std::unique_ptr<FirebaseManager>& Slot() {
  static std::unique_ptr<FirebaseManager> instance;
  return instance;
}
}  // namespace

std::vector<LogEventQueueItem> FirebaseManager::logEventQueueItems;

FirebaseManager& FirebaseManager::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<FirebaseManager>();
  return *slot;
}

void FirebaseManager::ResetInstance() {
  auto& slot = Slot();
  // The routine works on this instance, so it has to stop before the reset frees it.
  if (slot && slot->check_ && slot->host != nullptr) slot->host->StopRoutine(slot->check_);
  slot.reset();
  logEventQueueItems.clear();
}

void FirebaseManager::ReleaseHost(engine::Behaviour* leaving) {
  // Ignores a behaviour that is no longer the host, so an old one leaving late cannot detach its
  // successor.
  if (host != leaving) return;
  host = nullptr;
  check_ = {};
}

void FirebaseManager::Init() {
  if (host == nullptr) {
    ZUVLogger::Log("FirebaseManager has no host to run its check on.");
    return;
  }
  // A second Init restarts the wait instead of leaving two polling loops running.
  if (check_) host->StopRoutine(check_);
  check_ = host->StartRoutine(CheckRoutine());
}

engine::Routine FirebaseManager::CheckRoutine() {
  for (;;) {
    // The first check comes after 0.1 seconds, not at once; if the third succeeds, about 0.3
    // seconds have passed. There is no limit on tries.
    co_await engine::WaitForRealSeconds{0.1f};
    if (engine::analytics::SimFirebaseAnalytics::CheckDependencies() ==
        engine::analytics::DependencyStatus::Available) {
      ZUVLogger::Log("FirebaseManager DependencyStatus.Available.");
      // Must precede ExecuteLogQueue, which returns at once while this is false.
      _firebaseAvailabled = true;
      ExecuteLogQueue();
      co_return;
    }
    ZUVLogger::Log("FirebaseManager check again later.");
  }
}

void FirebaseManager::LogEvent(const std::string& name, const EventParameters* parameters,
                               bool isAdLog) {
  // With the switch off, ad events are dropped, not queued, so turning it on later does not bring
  // them back.
  if (isAdLog && !UseBigQueryLog) {
    ZUVLogger::Log("UseBigQueryLog: False, not to LogEvent.");
    return;
  }
  if (_firebaseAvailabled) {
    ZUVLogger::Log("Try ExecuteLogQueue and DoFirebaseLogEvent");
    // Anything still waiting goes before the new event, which keeps the order.
    ExecuteLogQueue();
    DoFirebaseLogEvent(name, parameters);
    return;
  }
  LogEventQueueItem item;
  item.eventName = name;
  if (parameters != nullptr) item.parameters = *parameters;
  logEventQueueItems.push_back(std::move(item));
  ZUVLogger::Log("firebase not inited, add to queue list, length: " +
                 std::to_string(logEventQueueItems.size()));
}

void FirebaseManager::ExecuteLogQueue() {
  if (!_firebaseAvailabled || logEventQueueItems.empty()) return;
  while (!logEventQueueItems.empty()) {
    LogEventQueueItem item = std::move(logEventQueueItems.front());
    logEventQueueItems.erase(logEventQueueItems.begin());
    // Passes null for an event queued without parameters, so it is sent by name alone, just as if
    // logged directly.
    DoFirebaseLogEvent(item.eventName, item.parameters ? &*item.parameters : nullptr);
    ZUVLogger::Log("Execute firebase logEvent queue list: " +
                   std::to_string(logEventQueueItems.size()));
  }
  ZUVLogger::Log("Execute firebase complete.");
}

void FirebaseManager::DoFirebaseLogEvent(const std::string& name,
                                         const EventParameters* parameters) {
  using engine::analytics::SimFirebaseAnalytics;
  if (parameters == nullptr) {
    SimFirebaseAnalytics::LogEvent(name);
    return;
  }
  std::vector<engine::analytics::FirebaseParameter> list;
  list.reserve(parameters->size());
  // Each value is sent as text, whatever type it had.
  for (const auto& [key, value] : *parameters) list.push_back({key, EventValueText(value)});
  SimFirebaseAnalytics::LogEvent(name, list);
}

}  // namespace ZUVUtility
