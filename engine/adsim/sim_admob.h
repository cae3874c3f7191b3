#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::adsim {

// Stand-in for the AdMob client library. Like the real one it reports on a thread of its own:
// every listener below is called on the library's report thread, never on the main thread, so a
// client must only record the report and act on it later on the main thread. Loads, shows and
// destruction are main-thread calls. Timing comes from AdSim (loads finish after the network's
// latency, with its fill), the advertisement itself from the AdSim overlay.

// The library's report thread: runs posted reports one at a time, in order.
class AdmobReportThread {
 public:
  static AdmobReportThread& Shared();
  void Post(std::function<void()> report);
  // Waits (at most `timeoutMs`) until every posted report has run; true when it did (tests).
  bool Drain(int timeoutMs = 2000);
  // True when called from the report thread.
  bool OnThisThread() const;

  AdmobReportThread();
  ~AdmobReportThread();
  AdmobReportThread(const AdmobReportThread&) = delete;
  AdmobReportThread& operator=(const AdmobReportThread&) = delete;

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool running_ = false;  // a report is being run
  bool stop_ = false;
  std::thread thread_;
};

class SimMobileAds {
 public:
  static void Initialize(const std::string& appId);
  static bool initialized();
  static const std::string& appId();
  // The option that pauses the app while a full-screen ad shows on iOS; recorded only.
  static void SetiOSAppPauseOnBackground(bool pause);
  // The published test identifiers.
  static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
  static constexpr const char* kTestInterstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestRewardedUnitId = "ca-app-pub-3940256099942544/5224354917";
};

struct SimAdRequest {};

// One interstitial for one unit id. Destroying it (or Destroy()) drops the reports still due.
class SimAdmobInterstitialAd {
 public:
  explicit SimAdmobInterstitialAd(std::string adUnitId);
  ~SimAdmobInterstitialAd();
  SimAdmobInterstitialAd(const SimAdmobInterstitialAd&) = delete;
  SimAdmobInterstitialAd& operator=(const SimAdmobInterstitialAd&) = delete;

  // Listeners, called on the report thread. Set them before LoadAd.
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  void LoadAd(const SimAdRequest& request);
  bool IsLoaded() const;
  void Show();
  void Destroy();
  const std::string& adUnitId() const { return adUnitId_; }

  struct State;

 private:
  std::string adUnitId_;
  std::shared_ptr<State> state_;
};

// The library's single rewarded-video object.
class SimRewardBasedVideoAd {
 public:
  static SimRewardBasedVideoAd& Instance();

  // Listeners, called on the report thread.
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdStarted;
  std::function<void()> OnAdRewarded;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  void LoadAd(const SimAdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  void Show();
  // Forgets listeners, loads in flight and the loaded ad (tests).
  void Reset();

  SimRewardBasedVideoAd();
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine::adsim
