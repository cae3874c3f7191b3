#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "game/ads/ad_config.h"

namespace engine {
class Behaviour;
}

namespace ZUVUtility {

class BaseAdManager;

// A notification of an adapter; handlers receive the adapter.
class AdapterNotification {
 public:
  using Handler = std::function<void(BaseAdManager* sender)>;
  int Subscribe(Handler handler) {
    handlers_.emplace_back(++last_, std::move(handler));
    return last_;
  }
  void Unsubscribe(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  void Raise(BaseAdManager* sender) const {
    auto round = handlers_;
    for (const auto& [token, handler] : round) handler(sender);
  }
  std::size_t count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int last_ = 0;
};

// One ad network for the mediation manager: at most one interstitial unit and one rewarded unit
// at a time, each running the same cycle: load, report loaded or failed, retry a failed load up
// to MAX_LOAD_TIMES attempts and then give the unit up, show, report the close (with or without
// reward), reload, and reload a loaded ad that waited expiredSeconds (expiry). The network
// classes override only the steps that touch their client library. Main thread only.
class BaseAdManager {
 public:
  explicit BaseAdManager(std::string network);
  virtual ~BaseAdManager();
  BaseAdManager(const BaseAdManager&) = delete;
  BaseAdManager& operator=(const BaseAdManager&) = delete;

  AdapterNotification OnIADStartLoadHandler;
  AdapterNotification OnIADLoadedHandler;
  AdapterNotification OnIADLoadFaildHandler;
  AdapterNotification OnIADClosedHandler;
  AdapterNotification OnIADLeftAppHandler;
  AdapterNotification OnRADStartLoadHandler;
  AdapterNotification OnRADLoadedHandler;
  AdapterNotification OnRADLoadedFaildHandler;
  AdapterNotification OnRADClosedHandler;
  AdapterNotification OnRADLeftAppHandler;
  AdapterNotification OnRADRewardedWithClosedHandler;
  AdapterNotification OnRADUnrewardedWithClosedHandler;
  AdapterNotification OnAdStateChangeHandler;

  std::string AdPosition = "UNSET";
  // Failed loads after which a unit is given up; the manager copies the configuration's value.
  static std::uint32_t MAX_LOAD_TIMES;

  // Network reports, on the main thread.
  virtual void OnIADLoadError(const std::string& msg);
  virtual void OnIADLoaded();
  virtual void OnIADClosed();
  virtual void OnIADOpened();
  virtual void OnIADLeavingApp();
  virtual void OnRADLoadError(const std::string& msg);
  virtual void OnRADLoaded();
  virtual void OnRADClosed();
  virtual void OnRADRewarded();
  virtual void OnRADOpened();
  virtual void OnRADStarted();
  virtual void OnRADLeavingApp();

  // `unit` is shared with the manager's configuration record and must outlive its use here.
  virtual bool InitIAD(AdUnit* unit);
  virtual bool InitRAD(AdUnit* unit);
  virtual bool GetIADValid();
  virtual bool GetRADValid();
  virtual bool ShowIAD(const std::string& position);
  virtual bool ShowRAD(const std::string& position);
  virtual bool LoadIAD();
  bool LoadRAD();
  // Per frame, from the manager: networks that report off the main thread hand reports over here.
  virtual void Tick();

  const std::string& Network() const { return network_; }
  AdUnit* IadUnit() const { return _iadUnit; }
  AdUnit* RadUnit() const { return _radUnit; }
  // The object whose routines run the retry and expiry timers (the ad manager).
  engine::Behaviour* host = nullptr;

  std::uint32_t expiredSeconds = 3600;
  bool hasIadExpired = true;
  bool hasRadExpired = true;
  bool iadLoading() const { return _iadLoading; }
  bool radLoading() const { return _radLoading; }
  bool iadShowing() const { return _iadShowing; }
  bool radShowing() const { return _radShowing; }
  bool iadExpiryRunning() const { return static_cast<bool>(iadExpiredTimer); }
  bool radExpiryRunning() const { return static_cast<bool>(radExpiredTimer); }

 protected:
  virtual void DoShowIAD();
  virtual void DoShowRAD();
  virtual void DoLoadIAD();
  virtual void DoLoadRAD();
  virtual void DestroyIAD();
  virtual void DestroyRAD();
  virtual void StartIadExpiredListen();
  virtual void StopIadExpiredListen();
  virtual void StartRadExpiredListen();
  virtual void StopRadExpiredListen();
  virtual engine::Routine OnIadExpiredHandler();
  virtual engine::Routine OnRadExpiredHandler();

  void CallAdStateChanged();
  void LogAdReuestEvent(const std::string& type, const std::string& status);
  void LogAdChanceEvent(const std::string& type, const std::string& status,
                        const std::string& detail);
  void LogAdShowEvent(const std::string& type, const std::string& status,
                      const std::string& position);

  // Starts a routine on the host (or the shared scheduler when there is none).
  engine::RoutineHandle StartOnHost(engine::Routine routine);
  void StopOnHost(engine::RoutineHandle handle);
  static double SecondsSince(std::chrono::steady_clock::time_point start);

  AdUnit* _iadUnit = nullptr;
  AdUnit* _radUnit = nullptr;
  bool _iadLoading = false;
  bool _radLoading = false;
  bool _iadShowing = false;
  bool _radShowing = false;
  std::chrono::steady_clock::time_point startLoadIADTime{};
  std::chrono::steady_clock::time_point startLoadRADTime{};
  std::string network_;
  bool IsRewarded = false;
  engine::RoutineHandle iadExpiredTimer;
  engine::RoutineHandle radExpiredTimer;
};

}  // namespace ZUVUtility
