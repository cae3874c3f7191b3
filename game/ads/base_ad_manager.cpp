/*
 * Runs the load, show, close and reload cycle of one ad network, with parallel code for the
 * interstitial and the rewarded unit. LoadIAD and LoadRAD check the state and call the DoLoad
 * step; the network answers through a loaded or a load-error report, which marks the unit ready
 * and starts its expiry timer, or counts the failure and tries again. A show passes through the
 * DoShow step, and the close report starts the next load. The DoLoad and DoShow steps here only
 * keep state, raise notifications and log, so an override calls them first and then its own
 * library. The isLoaded flag and the failure count live in the shared AdUnit, not in the adapter.
 */
#include "game/ads/base_ad_manager.h"

#include "engine/scene/behaviour.h"
#include "game/ads/ad_status.h"
#include "game/ads/zuv_log_event_manager.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {
namespace {
std::string B(bool v) {
  return v ? "True" : "False";
}
// Two decimals are enough for the load times in the log: 1.239 becomes "1.24".
std::string Seconds(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", s);
  return buffer;
}
}  // namespace

// Compared with the failure count after it has been raised, so 3 means three attempts in all, not
// three retries after the first.
std::uint32_t BaseAdManager::MAX_LOAD_TIMES = 3;

BaseAdManager::BaseAdManager(std::string network) : network_(std::move(network)) {}

// Stops both timers directly, whatever hasIadExpired and hasRadExpired say, because their routines
// are members and may resume on this object. A host that is set must still be alive here.
BaseAdManager::~BaseAdManager() {
  StopOnHost(iadExpiredTimer);
  StopOnHost(radExpiredTimer);
}

// The steady clock does not jump when the device's time is changed, so the difference is never
// negative for a start taken earlier.
double BaseAdManager::SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// StopOnHost picks between host and shared scheduler by the same test, so host must not change
// while a timer runs: the stop would go to a different place from the start.
engine::RoutineHandle BaseAdManager::StartOnHost(engine::Routine routine) {
  if (host != nullptr) return host->StartRoutine(std::move(routine));
  return engine::RoutineScheduler::Shared().Start(std::move(routine), this);
}

void BaseAdManager::StopOnHost(engine::RoutineHandle handle) {
  if (!handle) return;
  if (host != nullptr) {
    host->StopRoutine(handle);
  } else {
    engine::RoutineScheduler::Shared().Stop(handle);
  }
}

// --- set-up and loading ------------------------------------------------------------------------

bool BaseAdManager::InitIAD(AdUnit* unit) {
  StopIadExpiredListen();
  ZUVLogger::Log("[" + network_ + "] InitIAD");
  // Resets the state of the unit held so far before the new one replaces it. This is a virtual
  // call, so an adapter's own ad object goes too. With a null unit the method then returns false
  // and _iadUnit still points to the old unit.
  DestroyIAD();
  if (unit == nullptr) return false;
  _iadUnit = unit;
  return true;
}

bool BaseAdManager::InitRAD(AdUnit* unit) {
  StopRadExpiredListen();
  ZUVLogger::Log("[" + network_ + "] InitRAD");
  // Works like InitIAD. The unit's tryLoadTimes is left alone, so failures counted before a new
  // set-up still count afterwards.
  DestroyRAD();
  if (unit == nullptr) return false;
  _radUnit = unit;
  return true;
}

// Resets the flags and the timer but keeps _iadUnit, so that a caller can destroy and then pass
// the same unit to InitIAD again.
void BaseAdManager::DestroyIAD() {
  if (_iadUnit == nullptr) return;
  ZUVLogger::Log("[" + network_ + "] DestroyIAD");
  _iadUnit->isLoaded = false;
  _iadLoading = false;
  StopIadExpiredListen();
}

void BaseAdManager::DestroyRAD() {
  if (_radUnit == nullptr) return;
  ZUVLogger::Log("[" + network_ + "] DestroyRAD");
  _radUnit->isLoaded = false;
  _radLoading = false;
  StopRadExpiredListen();
}

// Both load methods call this before they test whether a load may start, so handlers also hear of
// attempts that are then refused.
void BaseAdManager::CallAdStateChanged() {
  ZUVLogger::Log("CallAdStateChanged");
  OnAdStateChangeHandler.Raise(this);
}

bool BaseAdManager::LoadIAD() {
  CallAdStateChanged();
  ZUVLogger::Log("LoadIAD: " + B(_iadUnit != nullptr) + ", IsLoaded: " +
                 B(_iadUnit != nullptr && _iadUnit->isLoaded) + ", IsLoading: " + B(_iadLoading));
  StopIadExpiredListen();
  // Shows the attempt now starting: after one failure tryLoadTimes is 1 and the log reads 2/3.
  ZUVLogger::Log("[" + network_ + "] LoadIAD: " +
                     std::to_string(_iadUnit ? _iadUnit->tryLoadTimes + 1 : 1) + "/" +
                     std::to_string(MAX_LOAD_TIMES) +
                     ", adUnitID: " + (_iadUnit ? _iadUnit->adUnitId : "") + ".",
                 "yellow");
  startLoadIADTime = std::chrono::steady_clock::now();
  ZUVLogger::Log("_iadUnit.isLoaded: " + B(_iadUnit != nullptr && _iadUnit->isLoaded) +
                 ", _iadLoading: " + B(_iadLoading));
  // A load starts only with a unit set, no ad ready and no load under way. Callers that want a
  // reload must therefore clear isLoaded and _iadLoading first.
  if (_iadUnit == nullptr || _iadUnit->isLoaded || _iadLoading) return false;
  _iadUnit->isLoaded = false;
  // Set before DoLoadIAD because a result reported from inside that call clears it; set
  // afterwards, it would stay true and block later loads.
  _iadLoading = true;
  DoLoadIAD();
  return true;
}

bool BaseAdManager::LoadRAD() {
  CallAdStateChanged();
  ZUVLogger::Log("LoadRAD: " + B(_radUnit != nullptr) + ", IsLoaded: " +
                 B(_radUnit != nullptr && _radUnit->isLoaded) + ", IsLoading: " + B(_radLoading));
  StopRadExpiredListen();
  ZUVLogger::Log("[" + network_ + "] LoadRAD: " +
                     std::to_string(_radUnit ? _radUnit->tryLoadTimes + 1 : 1) + "/" +
                     std::to_string(MAX_LOAD_TIMES) +
                     ", adUnitID: " + (_radUnit ? _radUnit->adUnitId : "") + ".",
                 "yellow");
  startLoadRADTime = std::chrono::steady_clock::now();
  // The same three conditions as in LoadIAD, on the rewarded unit's own flags, so one kind can
  // load while the other is loading or ready.
  if (_radUnit == nullptr || _radUnit->isLoaded || _radLoading) return false;
  _radUnit->isLoaded = false;
  _radLoading = true;
  DoLoadRAD();
  return true;
}

void BaseAdManager::DoLoadIAD() {
  if (_iadUnit != nullptr) _iadUnit->isLoaded = false;
  OnIADStartLoadHandler.Raise(this);
  ZUVLogger::Log("[" + network_ + "] DoLoadIAD");
  LogAdReuestEvent("IAD", AdRequestStatus::REQUEST);
}

void BaseAdManager::DoLoadRAD() {
  // Each video starts without a reward; a flag left from an earlier one would make an unrewarded
  // close count as rewarded.
  IsRewarded = false;
  if (_radUnit != nullptr) _radUnit->isLoaded = false;
  OnRADStartLoadHandler.Raise(this);
  ZUVLogger::Log("[" + network_ + "] DoLoadRAD");
  LogAdReuestEvent("RAD", AdRequestStatus::REQUEST);
}

// --- load results ------------------------------------------------------------------------------

void BaseAdManager::OnIADLoaded() {
  ZUVLogger::Log("[" + network_ + "] LoadedIAD Cost Time: " +
                     Seconds(SecondsSince(startLoadIADTime)) + "s",
                 "yellow");
  // Cleared before the unit is tested, so a report that finds no unit still ends the loading
  // state.
  _iadLoading = false;
  if (_iadUnit == nullptr) return;
  _iadUnit->tryLoadTimes = 0;  // consecutive failures only
  _iadUnit->isLoaded = true;
  LogAdReuestEvent("IAD", AdRequestStatus::Fill);
  OnIADLoadedHandler.Raise(this);
  StartIadExpiredListen();
}

void BaseAdManager::OnRADLoaded() {
  ZUVLogger::Log("[" + network_ + "] LoadedRAD Cost Time: " +
                     Seconds(SecondsSince(startLoadRADTime)) + "s",
                 "yellow");
  _radLoading = false;
  if (_radUnit == nullptr) return;
  // A rewarded unit keeps its count: its failures add up over the whole run.
  _radUnit->isLoaded = true;
  // Logged before the notification, so the fill event precedes whatever the handlers log, such as
  // a show started at once.
  LogAdReuestEvent("RAD", AdRequestStatus::Fill);
  OnRADLoadedHandler.Raise(this);
  StartRadExpiredListen();
}

void BaseAdManager::OnIADLoadError(const std::string& msg) {
  StopIadExpiredListen();
  if (_iadUnit == nullptr) return;
  ZUVLogger::Log("[" + network_ + "] IAD(" + std::to_string(_iadUnit->tryLoadTimes + 1) + "/" +
                 std::to_string(MAX_LOAD_TIMES) + "), Cost Time: " +
                 Seconds(SecondsSince(startLoadIADTime)) + "s,  Error: " + msg);
  // Both flags have to be down before the retry below, since LoadIAD refuses while either is set.
  _iadLoading = false;
  _iadUnit->isLoaded = false;
  _iadUnit->tryLoadTimes += 1;
  LogAdReuestEvent("IAD", AdRequestStatus::Fail);
  // With a limit of 3, the first two failures bring the count to 1 and 2 and retry at once,
  // without a delay; the third brings it to 3 and raises the failure notification. Giving up does
  // not reset the count, so a later load that fails gives up after that single attempt, until a
  // success sets it back to 0.
  if (static_cast<std::uint32_t>(_iadUnit->tryLoadTimes) < MAX_LOAD_TIMES) {
    LoadIAD();
    return;
  }
  LogAdReuestEvent("IAD", AdRequestStatus::LOAD_MANY_TIMES);
  OnIADLoadFaildHandler.Raise(this);
}

void BaseAdManager::OnRADLoadError(const std::string& msg) {
  StopRadExpiredListen();
  if (_radUnit == nullptr) return;
  ZUVLogger::Log("[" + network_ + "] RAD(" + std::to_string(_radUnit->tryLoadTimes + 1) + "/" +
                 std::to_string(MAX_LOAD_TIMES) + "), Cost Time: " +
                 Seconds(SecondsSince(startLoadRADTime)) + "s, Error: " + msg);
  _radLoading = false;
  _radUnit->isLoaded = false;
  _radUnit->tryLoadTimes += 1;
  LogAdReuestEvent("RAD", AdRequestStatus::Fail);
  // Because a success does not reset this count, one failure, a good load and two more failures
  // reach 3 and give up, where the interstitial would stand at 2 and retry.
  if (static_cast<std::uint32_t>(_radUnit->tryLoadTimes) < MAX_LOAD_TIMES) {
    LoadRAD();
    return;
  }
  LogAdReuestEvent("RAD", AdRequestStatus::LOAD_MANY_TIMES);
  OnRADLoadedFaildHandler.Raise(this);
}

// --- showing -----------------------------------------------------------------------------------

bool BaseAdManager::GetIADValid() {
  // Only the flag counts here; an adapter overrides this to ask its ad object as well, and ShowIAD
  // then obeys that answer.
  return _iadUnit != nullptr && _iadUnit->isLoaded;
}

bool BaseAdManager::GetRADValid() {
  return _radUnit != nullptr && _radUnit->isLoaded;
}

bool BaseAdManager::ShowIAD(const std::string& position) {
  ZUVLogger::Log("[" + network_ + "] ShowIAD");
  if (_iadUnit == nullptr || !_iadUnit->isLoaded || !GetIADValid()) return false;
  // Stored rather than just passed on, because the close report arrives later and logs its event
  // with the same position.
  AdPosition = position;
  _iadShowing = true;
  DoShowIAD();
  return true;
}

bool BaseAdManager::ShowRAD(const std::string& position) {
  ZUVLogger::Log("[" + network_ + "] ShowRAD");
  // GetRADValid is virtual and may be stricter than the flag before it, so both have to hold
  // before the showing state is set.
  if (_radUnit == nullptr || !_radUnit->isLoaded || !GetRADValid()) return false;
  AdPosition = position;
  _radShowing = true;
  DoShowRAD();
  return true;
}

void BaseAdManager::DoShowIAD() {
  // An ad on screen must not expire, as expiry would destroy it and load another while the player
  // is watching.
  StopIadExpiredListen();
  ZUVLogger::Log("[" + network_ + "] DoShowIAD");
  LogAdShowEvent("IAD", AdShowStatus::START, AdPosition);
}

void BaseAdManager::DoShowRAD() {
  StopRadExpiredListen();
  ZUVLogger::Log("[" + network_ + "] DoShowRAD");
  LogAdShowEvent("RAD", AdShowStatus::START, AdPosition);
}

void BaseAdManager::OnIADOpened() {
  StopIadExpiredListen();
  ZUVLogger::Log("[" + network_ + "] OnIADOpened");
}

void BaseAdManager::OnIADLeavingApp() {
  ZUVLogger::Log("[" + network_ + "] OnIADLeavingApp");
  OnIADLeftAppHandler.Raise(this);
}

void BaseAdManager::OnRADOpened() {
  ZUVLogger::Log("[" + network_ + "] OnRADOpened");
}

void BaseAdManager::OnRADStarted() {
  ZUVLogger::Log("[" + network_ + "] OnRADStarted");
}

void BaseAdManager::OnRADLeavingApp() {
  ZUVLogger::Log("[" + network_ + "] OnRADLeavingApp");
  OnRADLeftAppHandler.Raise(this);
}

void BaseAdManager::OnIADClosed() {
  ZUVLogger::Log("[" + network_ + "] OnIADClosed");
  _iadShowing = false;
  // The shown ad is used up. Were the flag still set, LoadIAD below would take it for a ready ad
  // and refuse to load the next.
  if (_iadUnit != nullptr) _iadUnit->isLoaded = false;
  LogAdShowEvent("IAD", AdShowStatus::FINISH, AdPosition);
  LoadIAD();  // the next interstitial starts loading at once
  OnIADClosedHandler.Raise(this);
  StopIadExpiredListen();
}

void BaseAdManager::OnRADRewarded() {
  ZUVLogger::Log("[" + network_ + "] OnRADRewarded");
  _radShowing = false;
  if (_radUnit != nullptr) _radUnit->isLoaded = false;
  // Has to be set before OnRADClosed, which reads it to choose between the rewarded and the
  // unrewarded notification and then clears it.
  IsRewarded = true;
  OnRADClosed();
}

void BaseAdManager::OnRADClosed() {
  // No guard against a second pass: a network that reports the reward and then the close gives
  // two closes for one video (the second without reward); the game's service sees the first.
  ZUVLogger::Log("[" + network_ + "] OnRADClosed");
  _radShowing = false;
  if (_radUnit != nullptr) _radUnit->isLoaded = false;
  // Exactly one of the two branches runs per pass, and OnRADClosedHandler follows in both cases. A
  // subscriber that needs to know about the reward must use the branch notifications.
  if (IsRewarded) {
    LogAdShowEvent("RAD", AdShowStatus::FINISH, AdPosition);
    OnRADRewardedWithClosedHandler.Raise(this);
  } else {
    LogAdShowEvent("RAD", AdShowStatus::CANCEL, AdPosition);
    OnRADUnrewardedWithClosedHandler.Raise(this);
  }
  // Cleared before the general close notification and the next load, so the reward is paid out by
  // one pass only.
  IsRewarded = false;
  OnRADClosedHandler.Raise(this);
  LoadRAD();
  StopRadExpiredListen();
}

void BaseAdManager::Tick() {}

// --- expiry ------------------------------------------------------------------------------------

void BaseAdManager::StartIadExpiredListen() {
  ZUVLogger::Log("StartIadExpiredListen");
  // A handle still held blocks a second timer, so there is at most one per unit.
  if (hasIadExpired && !iadExpiredTimer) iadExpiredTimer = StartOnHost(OnIadExpiredHandler());
}

void BaseAdManager::StopIadExpiredListen() {
  ZUVLogger::Log("StopIadExpiredListen");
  if (hasIadExpired && iadExpiredTimer) {
    StopOnHost(iadExpiredTimer);
    // The empty handle is what lets the next StartIadExpiredListen begin a new timer.
    iadExpiredTimer = {};
  }
}

void BaseAdManager::StartRadExpiredListen() {
  ZUVLogger::Log("StartRadExpiredListen");
  if (hasRadExpired && !radExpiredTimer) radExpiredTimer = StartOnHost(OnRadExpiredHandler());
}

void BaseAdManager::StopRadExpiredListen() {
  ZUVLogger::Log("StopRadExpiredListen");
  if (hasRadExpired && radExpiredTimer) {
    StopOnHost(radExpiredTimer);
    radExpiredTimer = {};
  }
}

// Without an override nothing expires: the routine waits one frame and ends. An adapter supplies
// the real wait and the reload.
engine::Routine BaseAdManager::OnIadExpiredHandler() {
  co_await engine::NextFrame{};
}

engine::Routine BaseAdManager::OnRadExpiredHandler() {
  co_await engine::NextFrame{};
}

// --- analytics ---------------------------------------------------------------------------------

void BaseAdManager::LogAdReuestEvent(const std::string& type, const std::string& status) {
  // Any type other than "IAD" selects the rewarded unit. Without a unit the event carries an empty
  // id and the adapter's own network name.
  AdUnit* unit = type == "IAD" ? _iadUnit : _radUnit;
  ZUVLogEventManager::LogAdRequestEvent(unit ? unit->adUnitId : "", type,
                                        unit ? unit->network : network_, status);
}

void BaseAdManager::LogAdChanceEvent(const std::string& type, const std::string& status,
                                     const std::string& detail) {
  AdUnit* unit = type == "IAD" ? _iadUnit : _radUnit;
  // Here the status comes first, while the request and show events start with the unit id and the
  // type. All arguments are strings, so the compiler is unlikely to catch a swapped pair.
  ZUVLogEventManager::LogAdChanceEvent(status, type, unit ? unit->network : network_, detail);
}

void BaseAdManager::LogAdShowEvent(const std::string& type, const std::string& status,
                                   const std::string& position) {
  AdUnit* unit = type == "IAD" ? _iadUnit : _radUnit;
  ZUVLogEventManager::LogAdShowEvent(unit ? unit->adUnitId : "", type,
                                     unit ? unit->network : network_, status, position);
}

}  // namespace ZUVUtility
