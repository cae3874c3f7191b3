#pragma once

#include "game/screens/count_up.h"
#include "game/screens/screen_view.h"

// Counts the extra coins of a paid-out advertisement up; a click anywhere goes on to the
// result.
class ReWardView2 : public ScreenView {
 public:
  ReWardView2() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // The bonus of a round that earned `coins`: 80 % (truncated), at least 1.
  static int Bonus(int coins);

 private:
  CountUp count_;
};
