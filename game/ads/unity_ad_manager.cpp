/*
 * Fits Unity Ads to the base ad manager's load and show steps. A load only clears a sent flag and
 * asks about the placement; Tick() later finds it ready, marks the unit loaded and reports it. A
 * show passes the readiness check in ShowIAD or ShowRAD and goes on to the matching DoShow step,
 * whose callback turns the library's result into the base class's events.
 */
#include "game/ads/unity_ad_manager.h"

#include "engine/adsim/sim_unity_ads.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {

using engine::adsim::SimShowOptions;
using engine::adsim::SimShowResult;
using engine::adsim::SimUnityAds;

UnityAdManager::UnityAdManager(std::string network, std::string unityGameId, bool testMode)
    : BaseAdManager(std::move(network)), unityGameId_(std::move(unityGameId)) {
  hasIadExpired = false;
  hasRadExpired = false;
  if (SimUnityAds::isSupported()) SimUnityAds::Initialize(unityGameId_, testMode);
}

// The base class gets the unit first, whatever state the library is in; false means only that
// Unity Ads was not initialised.
bool UnityAdManager::InitIAD(AdUnit* unit) {
  BaseAdManager::InitIAD(unit);
  if (SimUnityAds::isInitialized()) {
    // The answer is dropped here; Tick() is what acts on readiness.
    if (_iadUnit != nullptr) (void)SimUnityAds::IsReady(_iadUnit->adUnitId);
    return true;
  }
  ZUVLogger::Log("[" + Network() + "] Unity Ads is not initialized.");
  return false;
}

bool UnityAdManager::InitRAD(AdUnit* unit) {
  BaseAdManager::InitRAD(unit);
  if (SimUnityAds::isInitialized()) {
    if (_radUnit != nullptr) (void)SimUnityAds::IsReady(_radUnit->adUnitId);
    return true;
  }
  ZUVLogger::Log("[" + Network() + "] Unity Ads is not initialized.");
  return false;
}

void UnityAdManager::DoLoadIAD() {
  BaseAdManager::DoLoadIAD();
  // Lets Tick() report again; it also needs the unit's isLoaded to be false.
  isSendIad = false;
  if (_iadUnit != nullptr) (void)SimUnityAds::IsReady(_iadUnit->adUnitId);
}

void UnityAdManager::DoLoadRAD() {
  BaseAdManager::DoLoadRAD();
  isSendRad = false;
  if (_radUnit != nullptr) (void)SimUnityAds::IsReady(_radUnit->adUnitId);
}

bool UnityAdManager::ShowIAD(const std::string& position) {
  // A refused show leaves AdPosition and the showing flag as they were.
  if (_iadUnit == nullptr || !SimUnityAds::IsReady(_iadUnit->adUnitId)) return false;
  AdPosition = position;
  _iadShowing = true;
  DoShowIAD();
  return true;
}

bool UnityAdManager::ShowRAD(const std::string& position) {
  if (_radUnit == nullptr || !SimUnityAds::IsReady(_radUnit->adUnitId)) return false;
  AdPosition = position;
  _radShowing = true;
  DoShowRAD();
  return true;
}

void UnityAdManager::DoShowIAD() {
  BaseAdManager::DoShowIAD();
  if (_iadUnit == nullptr || !SimUnityAds::IsReady(_iadUnit->adUnitId)) return;
  SimShowOptions options;
  // The callback keeps a bare `this`, so the manager must outlive the show.
  options.resultCallback = [this](SimShowResult result) {
    if (result == SimShowResult::Failed) {
      OnIADLoadError(SimUnityAds::ResultName(result));
    } else {
      // Skipped and Finished both count as a close here; only the RAD path tells them apart.
      OnIADClosed();
    }
  };
  SimUnityAds::Show(_iadUnit->adUnitId, std::move(options));
}

void UnityAdManager::DoShowRAD() {
  BaseAdManager::DoShowRAD();
  if (_radUnit == nullptr) return;
  SimShowOptions options;
  options.resultCallback = [this](SimShowResult result) {
    switch (result) {
      case SimShowResult::Failed:
        OnRADLoadError(SimUnityAds::ResultName(result));
        break;
      case SimShowResult::Skipped:
        OnRADClosed();
        break;
      case SimShowResult::Finished:
        // The reward is reported before the close; a skipped ad reports the close alone.
        OnRADRewarded();
        OnRADClosed();
        break;
    }
  };
  SimUnityAds::Show(_radUnit->adUnitId, std::move(options));
}

void UnityAdManager::Tick() {
  if (!SimUnityAds::isInitialized()) return;
  if (_iadUnit != nullptr && SimUnityAds::IsReady(_iadUnit->adUnitId) && !_iadUnit->isLoaded &&
      !isSendIad) {
    // Both flags are set before the report, so a load started from inside it can clear isSendIad
    // without that being overwritten afterwards.
    isSendIad = true;
    _iadUnit->isLoaded = true;
    OnIADLoaded();
  }
  if (_radUnit != nullptr && SimUnityAds::IsReady(_radUnit->adUnitId) && !_radUnit->isLoaded &&
      !isSendRad) {
    isSendRad = true;
    _radUnit->isLoaded = true;
    OnRADLoaded();
  }
}

}  // namespace ZUVUtility
