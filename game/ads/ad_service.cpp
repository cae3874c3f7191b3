/*
 * Takes the game's requests for interstitials and rewarded videos and reports each outcome as an
 * ADState through the caller's callback. The constructor subscribes to the ad manager: loaded
 * events set the two readiness flags, and close events lead to Finish, which runs the stored
 * callback. A show request clears its readiness flag and restarts the interstitial pause. The
 * callback is stored before the manager is asked, so that Finish finds it even when the show is
 * refused.
 */
#include "game/ads/ad_service.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/config/game_config.h"

namespace {
constexpr std::int32_t kInterstitialPauseSeconds = 40;

std::int32_t NowSeconds() {
  return static_cast<std::int32_t>(engine::Clock::NowSeconds());
}
}  // namespace

ADService::ADService(Contexts* contexts_, GameConfig* config_)
    : contexts(contexts_), config(config_), lastADPlayTime(NowSeconds()) {
  using ZUVUtility::AdEventArgs;
  auto& manager = ZUVUtility::AdManager::Instance();
  int i = 0;
  tokens_[i++] = manager.OnConfigReady.Subscribe([](const void*, const AdEventArgs&) {
    engine::Log::Debug("[DEMO] OnConfigReady, 配置已获取。");
  });
  tokens_[i++] = manager.OnIADLoaded.Subscribe(
      [this](const void*, const AdEventArgs& e) { _IadEnabled = e.IsIADReady(); });
  tokens_[i++] = manager.OnRADLoaded.Subscribe(
      [this](const void*, const AdEventArgs& e) { _RewardADEnabled = e.IsRADReady(); });
  tokens_[i++] = manager.OnIADClosed.Subscribe(
      [this](const void*, const AdEventArgs&) { Finish(ADState::IAD_CLOSE); });
  tokens_[i++] = manager.OnRADClosed.Subscribe([](const void*, const AdEventArgs&) {});
  tokens_[i++] = manager.OnADStateChange.Subscribe([](const void*, const AdEventArgs&) {});
  tokens_[i++] = manager.OnRADRewardedWithClosed.Subscribe(
      [this](const void*, const AdEventArgs&) { Finish(ADState::RAD_SUCCESS); });
  tokens_[i++] = manager.OnRADUnrewardedWithClosed.Subscribe(
      [this](const void*, const AdEventArgs&) { Finish(ADState::RAD_FAILD); });
}

ADService::~ADService() {
  // Instance() would raise an error once the manager is gone, and then there is nothing left to
  // unsubscribe from.
  auto* manager = ZUVUtility::AdManager::TryInstance();
  if (manager == nullptr) return;
  // The order must match the constructor's subscriptions, because tokens_[i] belongs to events[i].
  // A new subscription needs a place in both lists, a larger tokens_ and a higher loop limit.
  ZUVUtility::AdEvent* events[] = {&manager->OnConfigReady,
                                   &manager->OnIADLoaded,
                                   &manager->OnRADLoaded,
                                   &manager->OnIADClosed,
                                   &manager->OnRADClosed,
                                   &manager->OnADStateChange,
                                   &manager->OnRADRewardedWithClosed,
                                   &manager->OnRADUnrewardedWithClosed};
  for (int i = 0; i < 8; ++i) events[i]->Unsubscribe(tokens_[i]);
}

bool ADService::RewardADEnabled() const {
  if (!GameConfig::IsMobile) return true;
  return _RewardADEnabled;
}

bool ADService::IADEnabled() const {
  // Rewarded videos restart this pause too. After a request at second 1000, second 1039 gives 39
  // and false; second 1040 gives 40 and true if an interstitial is loaded.
  return NowSeconds() - lastADPlayTime >= kInterstitialPauseSeconds && _IadEnabled;
}

void ADService::ShowRewardAD(Callback cb) {
  adPlaying = true;
  _RewardADEnabled = false;
  lastADPlayTime = NowSeconds();
  if (GameConfig::IsMobile) {
    callback = std::move(cb);
    // A refused show raises no close event; report it at once so that the caller is not left
    // waiting and adPlaying does not stay set for the rest of the run.
    if (!ZUVUtility::AdManager::Instance().ShowRAD()) Finish(ADState::RAD_FAILD);
    return;
  }
  if (cb) cb(ADState::RAD_SUCCESS);
  adPlaying = false;
}

void ADService::ShowIAD(Callback cb) {
  _IadEnabled = false;
  adPlaying = true;
  callback = std::move(cb);
  lastADPlayTime = NowSeconds();
  // A refusal reaches the caller as IAD_CLOSE, the same outcome as an ad that was shown and
  // closed.
  if (!ZUVUtility::AdManager::Instance().ShowIAD()) Finish(ADState::IAD_CLOSE);
}

void ADService::Finish(ADState state) {
  // The callback is dropped before it runs, so a second close of the same show finds none.
  if (callback) {
    Callback pending = std::move(callback);
    // A moved-from std::function has an unspecified value, so this assignment is what makes it
    // reliably empty.
    callback = nullptr;
    pending(state);
  }
  adPlaying = false;
}
