#pragma once

#include <memory>
#include <string>

#include "game/ads/base_ad_manager.h"

namespace engine {
class SceneObject;
}
namespace engine::adsim {
class SimAudienceInterstitialAd;
class SimAudienceRewardedVideoAd;
}  // namespace engine::adsim

namespace ZUVUtility {

// The Audience Network adapter. Its ad objects are registered with the manager's scene object
// and call back on the main thread through it. A loaded ad object may stop being valid; a show
// then reloads instead.
class FacebookAdManager : public BaseAdManager {
 public:
  FacebookAdManager(std::string network, engine::SceneObject* managerObject);
  ~FacebookAdManager() override;

  bool InitIAD(AdUnit* unit) override;
  bool InitRAD(AdUnit* unit) override;
  bool GetIADValid() override;
  bool GetRADValid() override;
  bool ShowIAD(const std::string& position) override;
  bool ShowRAD(const std::string& position) override;

  bool radDidClose = false;
  bool iadDidClose = false;

 protected:
  void DestroyIAD() override;
  void DestroyRAD() override;
  void DoLoadIAD() override;
  void DoLoadRAD() override;
  void DoShowIAD() override;
  void DoShowRAD() override;
  engine::Routine OnIadExpiredHandler() override;
  engine::Routine OnRadExpiredHandler() override;

 private:
  engine::SceneObject* object_;
  std::unique_ptr<engine::adsim::SimAudienceInterstitialAd> interstitialAd_;
  std::unique_ptr<engine::adsim::SimAudienceRewardedVideoAd> rewardedVideoAd_;
  // The last replaced objects, kept until the next replacement: a callback of an object may be
  // what replaces it.
  std::unique_ptr<engine::adsim::SimAudienceInterstitialAd> retired_;
  std::unique_ptr<engine::adsim::SimAudienceRewardedVideoAd> retiredRewarded_;
};

}  // namespace ZUVUtility
