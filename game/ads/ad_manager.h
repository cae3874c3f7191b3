#pragma once

#include "engine/scene/behaviour.h"
#include "game/ads/ad_event.h"

namespace ZUVUtility {

// The ad mediation manager: a scene object created with the first scene and kept across scene
// loads, reached as a singleton. It raises the ten ad events below. Until the ad configuration
// and the network adapters are in, no ad ever loads: the show rules answer false and show
// requests are refused.
class AdManager : public engine::Behaviour {
 public:
  AdManager();
  ~AdManager() override;

  // The singleton; raises engine::Error "AdManager 还没有初始化。" when none was constructed.
  static AdManager& Instance();
  // The singleton or null, for code that may outlive it.
  static AdManager* TryInstance();

  void Awake() override;

  bool IsConfigReady() const { return false; }
  bool IsIADPlaying() const { return _isIADPlaying; }
  bool IsRADPlaying() const { return _isRADPlaying; }

  // Show the best loaded ad of that kind if the show rules allow; true if it was accepted.
  bool ShowIAD();
  bool ShowRAD();
  bool CanShowIAD() const;
  bool CanShowRAD() const;

  // The events in declaration order.
  AdEvent OnConfigReady;
  AdEvent OnIADStartLoad;
  AdEvent OnIADLoaded;
  AdEvent OnIADClosed;
  AdEvent OnRADStartLoad;
  AdEvent OnRADLoaded;
  AdEvent OnRADClosed;
  AdEvent OnADStateChange;
  AdEvent OnRADRewardedWithClosed;
  AdEvent OnRADUnrewardedWithClosed;

 private:
  static AdManager* _instance;
  bool _isIADPlaying = false;
  bool _isRADPlaying = false;
};

}  // namespace ZUVUtility
