#pragma once

#include "game/screens/screen_view.h"

// The extra-coins offer when a round is over for good: a rewarded advertisement adds 80 % of
// the round's coins (ReWardView2 counts them up); "next" goes straight to the result.
class ReWardView : public ScreenView {
 public:
  ReWardView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

 private:
  bool opened_ = false;
};
