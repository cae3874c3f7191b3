/*
 * Loads and shows AdMob interstitials and rewarded videos, and carries the library's reports over
 * to the main thread. A report goes through the shared link to the adapter, where it only raises a
 * flag or stores a message; Tick collects these and starts routines that call the base class's
 * handlers. Each load first clears what earlier ads left behind, so that old reports are not taken
 * for the new ad's. When an ad expires, a routine logs it and loads another.
 */
#include "game/ads/admob_manager.h"

#include "engine/adsim/sim_admob.h"
#include "game/ads/ad_status.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {

using engine::adsim::SimAdmobInterstitialAd;
using engine::adsim::SimMobileAds;
using engine::adsim::SimRewardBasedVideoAd;

namespace {
// Runs `f` on the adapter if it still exists; called on the library's thread.
template <typename L, typename F>
auto OnOwner(const std::shared_ptr<L>& link, F f) {
  // The callback holds the link weakly, so it does not keep it alive after the adapter. While it
  // runs, `l` keeps the mutex in existence, and holding the mutex during `f` makes the destructor
  // wait until the report is done.
  return [weak = std::weak_ptr<L>(link), f] {
    auto l = weak.lock();
    if (!l) return;
    std::lock_guard lock(l->mutex);
    if (l->owner != nullptr) f(*l->owner);
  };
}
}  // namespace

AdmobManager::AdmobManager(std::string network, std::string appId, bool testMode)
    : BaseAdManager(std::move(network)),
      appId_(std::move(appId)),
      testMode_(testMode),
      link_(std::make_shared<Link>()) {
  link_->owner = this;
  // Must come before Initialize, which receives the replaced id.
  if (testMode_) appId_ = SimMobileAds::kTestAppId;
  SimMobileAds::SetiOSAppPauseOnBackground(true);
  SimMobileAds::Initialize(appId_);
  SubscribeRewarded();
}

AdmobManager::~AdmobManager() {
  {
    // Waits for a report in progress; later ones find no owner and do nothing. The block ends
    // before the interstitial is released, so the mutex is not held during that teardown.
    std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
  }
  interstitial_.reset();
}

void AdmobManager::SubscribeRewarded() {
  // The rewarded video is one object shared through Instance(), so its handlers are set once here.
  // An interstitial is a new object for each load and gets its handlers in DoLoadIAD.
  auto& video = SimRewardBasedVideoAd::Instance();
  video.OnAdLoaded = OnOwner(link_, [](AdmobManager& a) { a.IsRADLoaded = true; });
  auto weak = std::weak_ptr<Link>(link_);
  // Written out because OnOwner's callbacks take no argument and this report carries a message.
  video.OnAdFailedToLoad = [weak](const std::string& message) {
    auto l = weak.lock();
    if (!l) return;
    std::lock_guard lock(l->mutex);
    if (l->owner != nullptr) l->owner->SetRADError(message);
  };
  video.OnAdOpening = OnOwner(link_, [](AdmobManager& a) { a.IsRADOpened = true; });
  video.OnAdStarted = OnOwner(link_, [](AdmobManager& a) { a.IsRADStarted = true; });
  video.OnAdRewarded = OnOwner(link_, [](AdmobManager& a) { a.IsRADRewarded = true; });
  video.OnAdClosed = OnOwner(link_, [](AdmobManager& a) { a.IsRADClosed = true; });
  video.OnAdLeavingApplication = OnOwner(link_, [](AdmobManager& a) { a.IsRADLeaving = true; });
}

void AdmobManager::SetIADError(const std::string& message) {
  std::lock_guard lock(errorMutex_);
  // Tick reads an empty string as no error, so a failure without a message needs some text to be
  // reported at all.
  IADError = message.empty() ? "unknown error" : message;
}

void AdmobManager::SetRADError(const std::string& message) {
  std::lock_guard lock(errorMutex_);
  RADError = message.empty() ? "unknown error" : message;
}

std::string AdmobManager::TakeIADError() {
  std::lock_guard lock(errorMutex_);
  // Reading and emptying under one lock hands each stored message on once and cannot wipe one that
  // arrives in between.
  return std::exchange(IADError, std::string());
}

std::string AdmobManager::TakeRADError() {
  std::lock_guard lock(errorMutex_);
  return std::exchange(RADError, std::string());
}

bool AdmobManager::InitIAD(AdUnit* unit) {
  // The id is replaced in the caller's unit itself, not in a copy; DoLoadIAD later reads the id
  // from the unit.
  if (testMode_ && unit != nullptr) unit->adUnitId = SimMobileAds::kTestInterstitialUnitId;
  return BaseAdManager::InitIAD(unit);
}

bool AdmobManager::InitRAD(AdUnit* unit) {
  if (testMode_ && unit != nullptr) unit->adUnitId = SimMobileAds::kTestRewardedUnitId;
  return BaseAdManager::InitRAD(unit);
}

void AdmobManager::DestroyIAD() {
  BaseAdManager::DestroyIAD();
  if (interstitial_) {
    // Without this the unit would still count as loaded although its ad object is gone.
    if (_iadUnit != nullptr) _iadUnit->isLoaded = false;
    _iadLoading = false;
    interstitial_->Destroy();
    interstitial_.reset();
  }
}

void AdmobManager::DoLoadIAD() {
  // The old ad goes first and the flags are cleared after it, so whatever it raised up to then is
  // wiped as well.
  DestroyIAD();
  IsIADLoaded = IsIADClosed = IsIADLeaving = IsIADOpened = false;
  TakeIADError();
  BaseAdManager::DoLoadIAD();
  if (_iadUnit == nullptr) return;
  interstitial_ = std::make_unique<SimAdmobInterstitialAd>(_iadUnit->adUnitId);
  interstitial_->OnAdClosed = OnOwner(link_, [](AdmobManager& a) { a.IsIADClosed = true; });
  auto weak = std::weak_ptr<Link>(link_);
  interstitial_->OnAdFailedToLoad = [weak](const std::string& message) {
    auto l = weak.lock();
    if (!l) return;
    std::lock_guard lock(l->mutex);
    if (l->owner != nullptr) l->owner->SetIADError(message);
  };
  interstitial_->OnAdLeavingApplication =
      OnOwner(link_, [](AdmobManager& a) { a.IsIADLeaving = true; });
  interstitial_->OnAdLoaded = OnOwner(link_, [](AdmobManager& a) { a.IsIADLoaded = true; });
  interstitial_->OnAdOpening = OnOwner(link_, [](AdmobManager& a) { a.IsIADOpened = true; });
  // Comes last because reports arrive on another thread, and one could come before a handler that
  // was set after this call.
  interstitial_->LoadAd(engine::adsim::SimAdRequest{});
}

void AdmobManager::DoLoadRAD() {
  IsRADRewarded = IsRADLeaving = IsRADLoaded = IsRADClosed = IsRADOpened = IsRADStarted = false;
  TakeRADError();
  BaseAdManager::DoLoadRAD();
  if (_radUnit == nullptr) return;
  SimRewardBasedVideoAd::Instance().LoadAd(engine::adsim::SimAdRequest{}, _radUnit->adUnitId);
}

void AdmobManager::DoShowIAD() {
  BaseAdManager::DoShowIAD();
  // There is no interstitial before the first load or after DestroyIAD; the library is then not
  // called.
  if (interstitial_) interstitial_->Show();
}

void AdmobManager::DoShowRAD() {
  BaseAdManager::DoShowRAD();
  SimRewardBasedVideoAd::Instance().Show();
}

engine::Routine AdmobManager::HandOver(void (AdmobManager::*report)(), float realSeconds) {
  if (realSeconds > 0.0f) {
    co_await engine::WaitForRealSeconds{realSeconds};
  } else {
    co_await engine::EndOfFrame{};
  }
  (this->*report)();
}

// The message is taken by value because the routine resumes after Tick's local string has gone out
// of scope.
engine::Routine AdmobManager::HandOverError(std::string message, bool rewarded) {
  co_await engine::EndOfFrame{};
  if (rewarded) {
    OnRADLoadError(message);
  } else {
    OnIADLoadError(message);
  }
}

void AdmobManager::Hand(void (AdmobManager::*report)(), float realSeconds) {
  StartOnHost(HandOver(report, realSeconds));
}

// Each exchange reads and clears a flag in one step, so a report raised at the same moment is
// either taken now or kept for the next Tick. Two reports of the same kind between two Ticks merge
// into one.
void AdmobManager::Tick() {
  // Each raised flag is cleared here, at once; its handler runs later on the main thread.
  if (IsIADLoaded.exchange(false)) Hand(&AdmobManager::OnIADLoaded, 0.0f);
  if (IsIADOpened.exchange(false)) Hand(&AdmobManager::OnIADOpened, 0.0f);
  if (IsIADLeaving.exchange(false)) Hand(&AdmobManager::OnIADLeavingApp, 0.0f);
  if (std::string e = TakeIADError(); !e.empty()) StartOnHost(HandOverError(e, false));
  if (IsIADClosed.exchange(false)) Hand(&AdmobManager::OnIADClosed, 0.0f);
  if (IsRADOpened.exchange(false)) Hand(&AdmobManager::OnRADOpened, 0.0f);
  if (IsRADLeaving.exchange(false)) Hand(&AdmobManager::OnRADLeavingApp, 0.0f);
  if (IsRADStarted.exchange(false)) Hand(&AdmobManager::OnRADStarted, 0.0f);
  if (IsRADLoaded.exchange(false)) Hand(&AdmobManager::OnRADLoaded, 0.0f);
  // The reward waits 0.2 s and the close 0.3 s, so a reward that came with its close is
  // handled first.
  if (IsRADRewarded.exchange(false)) Hand(&AdmobManager::OnRADRewarded, 0.2f);
  if (std::string e = TakeRADError(); !e.empty()) StartOnHost(HandOverError(e, true));
  // The 0.1 s difference also covers a reward noticed slightly late: with the close seen at 10.00
  // s and the reward at 10.05 s, the reward is due at 10.25 s and the close at 10.30 s.
  if (IsRADClosed.exchange(false)) Hand(&AdmobManager::OnRADClosed, 0.3f);
}

engine::Routine AdmobManager::OnIadExpiredHandler() {
  co_await engine::WaitForRealSeconds{static_cast<float>(expiredSeconds)};
  // The handle stands for this very routine, whose wait is over; it is emptied before the reload
  // so that it no longer suggests a pending expiry.
  iadExpiredTimer = {};
  LogAdChanceEvent("IAD", AdChangeStatus::EXPIRE, AdPosition);
  DestroyIAD();
  InitIAD(_iadUnit);
  LoadIAD();
}

engine::Routine AdmobManager::OnRadExpiredHandler() {
  co_await engine::WaitForRealSeconds{static_cast<float>(expiredSeconds)};
  radExpiredTimer = {};
  LogAdChanceEvent("RAD", AdChangeStatus::EXPIRE, AdPosition);
  // The shared video object is not destroyed, so the two states that DestroyIAD resets for an
  // interstitial are reset by hand here.
  if (_radUnit != nullptr) _radUnit->isLoaded = false;
  _radLoading = false;
  LoadRAD();
}

}  // namespace ZUVUtility
