/*
 * Sends app events to the Facebook library, or queues them until it is ready. OnCreated and each
 * return from pause activate the app, or request initialisation if that has not happened; its
 * completion activates the app and empties the queue. All state is static and shared by the whole
 * program.
 */
#include "game/ads/fb_sdk_manager.h"

#include "engine/analytics/sim_facebook_app_events.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {

using engine::analytics::SimFacebookAppEvents;

std::vector<LogEventQueueItem> FBSDKManager::logEventQueueItems;
bool FBSDKManager::callOnceInit = false;

void FBSDKManager::Reset() {
  logEventQueueItems.clear();
  callOnceInit = false;
}

void FBSDKManager::Init() {
  if (SimFacebookAppEvents::IsInitialized() || callOnceInit) return;
  // Set before the call, so a further Init while the first is still pending does nothing.
  callOnceInit = true;
  SimFacebookAppEvents::Init([] { OnInitComplete(); }, [](bool) {});
}

void FBSDKManager::OnInitComplete() {
  // The callback's arrival alone does not mean success, so the state is asked again; on failure
  // the queued events stay.
  if (SimFacebookAppEvents::IsInitialized()) {
    SimFacebookAppEvents::ActivateApp();
    ExecuteLogQueue();
  } else {
    ZUVLogger::Log("Failed to Initialize the Facebook SDK");
  }
}

void FBSDKManager::OnCreated() {
  if (SimFacebookAppEvents::IsInitialized()) {
    SimFacebookAppEvents::ActivateApp();
  } else {
    Init();
  }
}

void FBSDKManager::OnPauseChanged(bool paused) {
  if (paused) return;
  OnCreated();
}

void FBSDKManager::FBLogEvent(const std::string& name, const EventParameters* parameters) {
  // Older events go out first, so the order of logging is kept.
  ExecuteLogQueue();
  if (SimFacebookAppEvents::IsInitialized()) {
    Send(name, parameters);
    return;
  }
  LogEventQueueItem item;
  item.eventName = name;
  // Copied, because the caller's parameters need not live as long as the queue.
  if (parameters != nullptr) item.parameters = *parameters;
  logEventQueueItems.push_back(std::move(item));
  ZUVLogger::Log("FB SDK not inited, add to queue list, length: " +
                 std::to_string(logEventQueueItems.size()));
}

void FBSDKManager::ExecuteLogQueue() {
  if (!SimFacebookAppEvents::IsInitialized()) return;
  while (!logEventQueueItems.empty()) {
    LogEventQueueItem item = std::move(logEventQueueItems.front());
    // Removed before sending, so a nested flush could not send it twice.
    logEventQueueItems.erase(logEventQueueItems.begin());
    Send(item.eventName, item.parameters ? &*item.parameters : nullptr);
    ZUVLogger::Log("Execute FB logEvent queue list: " +
                   std::to_string(logEventQueueItems.size()));
  }
}

void FBSDKManager::Send(const std::string& name, const EventParameters* parameters) {
  engine::analytics::AppEventParameters params;
  if (parameters != nullptr) {
    for (const auto& [key, value] : *parameters) params.emplace_back(key, value);
  }
  SimFacebookAppEvents::LogAppEvent(name, 1.0, params);
}

}  // namespace ZUVUtility
