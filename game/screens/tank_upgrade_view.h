#pragma once

#include "game/screens/screen_view.h"

struct TankItemData;

// The garage: pages through the owned tanks with their six stat bars, buys the next timed
// upgrade for coins, counts the running upgrade down and shortens it by 3 minutes for a
// rewarded advertisement.
class TankUpgradeView : public ScreenView {
 public:
  TankUpgradeView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  int index() const { return index_; }
  // The shown tank's record, or null when no tank is owned.
  TankItemData* currentIt() const;

  int bounceUpgradeTimeWhenRewardAD = 3;

 private:
  void ChangeTankInfo(bool withStats);
  void BuildStats();
  void OnBuy();
  void OnUpgradeComplete();
  void OnAd();
  void Page(int by);

  int index_ = 0;
};
