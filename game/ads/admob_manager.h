#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "game/ads/base_ad_manager.h"

namespace engine::adsim {
class SimAdmobInterstitialAd;
}

namespace ZUVUtility {

// The AdMob adapter. The library reports on a thread of its own: each report only raises a
// flag (or stores its message) here, and Tick() on the main thread turns raised flags into the
// base class's handlers through short routines on the host. Nothing else crosses threads.
class AdmobManager : public BaseAdManager {
 public:
  AdmobManager(std::string network, std::string appId, bool testMode);
  ~AdmobManager() override;

  bool InitIAD(AdUnit* unit) override;
  bool InitRAD(AdUnit* unit) override;
  void Tick() override;

  const std::string& appId() const { return appId_; }
  bool testMode() const { return testMode_; }

  // Report flags, written by the library's thread and read and cleared on the main thread.
  std::atomic<bool> IsIADLoaded{false};
  std::atomic<bool> IsIADClosed{false};
  std::atomic<bool> IsIADLeaving{false};
  std::atomic<bool> IsIADOpened{false};
  std::atomic<bool> IsRADLoaded{false};
  std::atomic<bool> IsRADClosed{false};
  std::atomic<bool> IsRADOpened{false};
  std::atomic<bool> IsRADStarted{false};
  std::atomic<bool> IsRADRewarded{false};
  std::atomic<bool> IsRADLeaving{false};
  // A load failure's message (empty when none); taken and emptied on the main thread.
  std::string TakeIADError();
  std::string TakeRADError();

 protected:
  void DestroyIAD() override;
  void DoLoadIAD() override;
  void DoLoadRAD() override;
  void DoShowIAD() override;
  void DoShowRAD() override;
  engine::Routine OnIadExpiredHandler() override;
  engine::Routine OnRadExpiredHandler() override;

 private:
  void SetIADError(const std::string& message);
  void SetRADError(const std::string& message);
  // Clears nothing itself: `report` runs at the end of the frame (or after `realSeconds`).
  void Hand(void (AdmobManager::*report)(), float realSeconds);
  engine::Routine HandOver(void (AdmobManager::*report)(), float realSeconds);
  engine::Routine HandOverError(std::string message, bool rewarded);
  void SubscribeRewarded();

  std::string appId_;
  bool testMode_;
  std::unique_ptr<engine::adsim::SimAdmobInterstitialAd> interstitial_;
  std::mutex errorMutex_;
  std::string IADError;
  std::string RADError;
  // The report thread's handlers hold this, so that a report arriving while the adapter is
  // destroyed finds it gone instead of a dangling adapter.
  struct Link {
    std::mutex mutex;
    AdmobManager* owner = nullptr;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace ZUVUtility
