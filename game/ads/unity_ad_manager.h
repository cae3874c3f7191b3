#pragma once

#include <string>

#include "game/ads/base_ad_manager.h"

namespace ZUVUtility {

// The Unity Ads adapter. The library loads placements by itself; Tick() polls their readiness
// and reports a load once per load started. Placements never expire here.
class UnityAdManager : public BaseAdManager {
 public:
  UnityAdManager(std::string network, std::string unityGameId, bool testMode);

  bool InitIAD(AdUnit* unit) override;
  bool InitRAD(AdUnit* unit) override;
  bool ShowIAD(const std::string& position) override;
  bool ShowRAD(const std::string& position) override;
  void Tick() override;

  bool isSendIad = false;
  bool isSendRad = false;
  const std::string& unityGameId() const { return unityGameId_; }

 protected:
  void DoLoadIAD() override;
  void DoLoadRAD() override;
  void DoShowIAD() override;
  void DoShowRAD() override;

 private:
  std::string unityGameId_;
};

}  // namespace ZUVUtility
