/*
 * Ties the shared ad cycle to Audience Network ad objects. InitIAD and InitRAD create an object
 * for the unit and route its callbacks to the base class's report methods; the DoLoad and DoShow
 * steps then drive that object. An object serves one load: the next load, a failed show or an
 * expiry disposes of it and puts a new one in its place. Replaced objects are held for a while
 * instead of freed at once, since a replacement can begin inside one of their own callbacks.
 */
#include "game/ads/facebook_ad_manager.h"

#include "engine/adsim/sim_audience_network.h"
#include "game/ads/ad_status.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {

using engine::adsim::SimAudienceInterstitialAd;
using engine::adsim::SimAudienceRewardedVideoAd;

// The scene object is borrowed, not owned; every ad object created later is registered with it, so
// it has to outlive those set-ups.
FacebookAdManager::FacebookAdManager(std::string network, engine::SceneObject* managerObject)
    : BaseAdManager(std::move(network)), object_(managerObject) {}

// Defined here, where the ad classes are complete: the header only declares them, and unique_ptr
// cannot delete an incomplete type.
FacebookAdManager::~FacebookAdManager() = default;

bool FacebookAdManager::InitIAD(AdUnit* unit) {
  // Must come before the new object is made: the base calls the overridden DestroyIAD, which
  // retires whatever interstitialAd_ holds at that moment.
  if (!BaseAdManager::InitIAD(unit)) return false;
  interstitialAd_ = std::make_unique<SimAudienceInterstitialAd>(unit->adUnitId);
  interstitialAd_->Register(object_);
  SimAudienceInterstitialAd* ad = interstitialAd_.get();
  ad->InterstitialAdWillLogImpression = [] { ZUVLogger::Log("InterstitialAdWillLogImpression"); };
  ad->InterstitialAdDidFailWithError = [this](const std::string& error) {
    ZUVLogger::Log("InterstitialAdDidFailWithError: " + error);
    OnIADLoadError(error);
  };
  ad->InterstitialAdDidLoad = [this] {
    iadDidClose = false;
    ZUVLogger::Log("InterstitialAdDidLoad");
    OnIADLoaded();
  };
  ad->InterstitialAdDidClose = [this] {
    // Set first, so that an activity-destroyed callback following this close does not report it a
    // second time.
    iadDidClose = true;
    // The ad object goes after this callback returns: its owner may not free it from inside.
    if (interstitialAd_) interstitialAd_->Dispose();
    OnIADClosed();
  };
  ad->InterstitialAdActivityDestroyed = [this] {
    // Stands in for a close that never came; without it the game would get no close notification
    // and no next ad would load.
    if (!iadDidClose) {
      ZUVLogger::Log("Interstitial activity destroyed without being closed first.");
      ZUVLogger::Log("Game should resume.");
      OnIADClosed();
    }
  };
  return true;
}

bool FacebookAdManager::InitRAD(AdUnit* unit) {
  // Retires the previous video object through DestroyRAD, so the assignment below finds the
  // pointer empty and frees nothing.
  if (!BaseAdManager::InitRAD(unit)) return false;
  rewardedVideoAd_ = std::make_unique<SimAudienceRewardedVideoAd>(unit->adUnitId);
  rewardedVideoAd_->Register(object_);
  SimAudienceRewardedVideoAd* ad = rewardedVideoAd_.get();
  ad->RewardedVideoAdDidLoad = [this] {
    radDidClose = false;
    ZUVLogger::Log("RewardedVideo ad loaded.");
    OnRADLoaded();
  };
  ad->RewardedVideoAdDidFailWithError = [this](const std::string& error) {
    ZUVLogger::Log("RewardedVideo ad failed to load with error: " + error);
    OnRADLoadError(error);
  };
  ad->RewardedVideoAdWillLogImpression = [] { ZUVLogger::Log("RewardedVideo ad logged impression."); };
  ad->RewardedVideoAdDidClick = [] { ZUVLogger::Log("RewardedVideo ad clicked."); };
  ad->RewardedVideoAdDidClose = [this] {
    radDidClose = true;
    ZUVLogger::Log("Rewarded video ad did close.大R");
    if (rewardedVideoAd_) rewardedVideoAd_->Dispose();
    OnRADRewarded();  // every normal close counts as rewarded
  };
  ad->RewardedVideoAdActivityDestroyed = [this] {
    if (!radDidClose) {
      ZUVLogger::Log("Rewarded video activity destroyed without being closed first.");
      ZUVLogger::Log("Game should resume. User should not get a reward.");
      // Goes to OnRADClosed directly, past OnRADRewarded, so IsRewarded stays false and the close
      // is logged as cancelled.
      OnRADClosed();
    }
  };
  return true;
}

void FacebookAdManager::DestroyIAD() {
  // The base version returns early without a unit, so the lines below clear the loading flag
  // themselves whenever an object exists.
  BaseAdManager::DestroyIAD();
  if (interstitialAd_) {
    if (_iadUnit != nullptr) _iadUnit->isLoaded = false;
    _iadLoading = false;
    interstitialAd_->Dispose();
    // Dropped later: this may run inside one of the object's own callbacks.
    retired_ = std::move(interstitialAd_);
  }
}

void FacebookAdManager::DestroyRAD() {
  BaseAdManager::DestroyRAD();
  if (rewardedVideoAd_) {
    if (_radUnit != nullptr) _radUnit->isLoaded = false;
    _radLoading = false;
    rewardedVideoAd_->Dispose();
    retiredRewarded_ = std::move(rewardedVideoAd_);
  }
}

void FacebookAdManager::DoLoadIAD() {
  BaseAdManager::DoLoadIAD();
  // Passing the current unit works because DestroyIAD keeps the _iadUnit pointer.
  InitIAD(_iadUnit);  // a fresh object for each load
  if (interstitialAd_) interstitialAd_->LoadAd();
}

void FacebookAdManager::DoLoadRAD() {
  BaseAdManager::DoLoadRAD();
  InitRAD(_radUnit);
  // The pointer is empty if InitRAD was given no unit; then there is nothing to load.
  if (rewardedVideoAd_) rewardedVideoAd_->LoadAd();
}

bool FacebookAdManager::GetIADValid() {
  // The flag records that a load succeeded; IsValid asks whether the object can still be shown,
  // which may have changed since.
  return _iadUnit != nullptr && _iadUnit->isLoaded && interstitialAd_ && interstitialAd_->IsValid();
}

bool FacebookAdManager::GetRADValid() {
  return _radUnit != nullptr && _radUnit->isLoaded && rewardedVideoAd_ &&
         rewardedVideoAd_->IsValid();
}

bool FacebookAdManager::ShowIAD(const std::string& position) {
  // Set before the check because the expire event below also logs it.
  AdPosition = position;
  if (GetIADValid()) return BaseAdManager::ShowIAD(position);
  LogAdChanceEvent("IAD", AdChangeStatus::EXPIRE, AdPosition);
  // Clears isLoaded and _iadLoading, either of which would make LoadIAD refuse. The caller gets
  // false now, and the new ad serves a later show.
  DestroyIAD();
  InitIAD(_iadUnit);
  LoadIAD();
  return false;
}

bool FacebookAdManager::ShowRAD(const std::string& position) {
  AdPosition = position;
  if (GetRADValid()) return BaseAdManager::ShowRAD(position);
  LogAdChanceEvent("RAD", AdChangeStatus::EXPIRE, AdPosition);
  // As for the interstitial, the flags are cleared first so that LoadRAD accepts the call; this
  // show still fails.
  DestroyRAD();
  InitRAD(_radUnit);
  LoadRAD();
  return false;
}

void FacebookAdManager::DoShowIAD() {
  // The base step comes first, so the expiry timer is stopped and the start event logged before
  // the ad appears.
  BaseAdManager::DoShowIAD();
  if (interstitialAd_) interstitialAd_->Show();
}

void FacebookAdManager::DoShowRAD() {
  BaseAdManager::DoShowRAD();
  if (rewardedVideoAd_) rewardedVideoAd_->Show();
}

engine::Routine FacebookAdManager::OnIadExpiredHandler() {
  co_await engine::WaitForRealSeconds{static_cast<float>(expiredSeconds)};
  // The handle is dropped first because DestroyIAD stops any timer still held, and that would be
  // this very routine, before it reached the reload.
  iadExpiredTimer = {};
  LogAdChanceEvent("IAD", AdChangeStatus::EXPIRE, AdPosition);
  if (_iadUnit != nullptr) _iadUnit->isLoaded = false;
  _iadLoading = false;
  DestroyIAD();
  InitIAD(_iadUnit);
  LoadIAD();
}

engine::Routine FacebookAdManager::OnRadExpiredHandler() {
  // The wait runs in real time, so game time scaling does not stretch it; the default of 3600 is
  // one hour.
  co_await engine::WaitForRealSeconds{static_cast<float>(expiredSeconds)};
  // Emptied for the same reason as in the interstitial routine: DestroyRAD must not stop the
  // routine it is called from.
  radExpiredTimer = {};
  LogAdChanceEvent("RAD", AdChangeStatus::EXPIRE, AdPosition);
  if (_radUnit != nullptr) _radUnit->isLoaded = false;
  _radLoading = false;
  DestroyRAD();
  InitRAD(_radUnit);
  LoadRAD();
}

}  // namespace ZUVUtility
