#pragma once

#include "game/screens/screen_view.h"

// Asks whether to leave the round (Escape during a round). Leaving takes the root controller's
// pause path, which abandons the round and goes home; staying closes the question.
class LeaveRoundView : public ScreenView {
 public:
  LeaveRoundView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // The one question of the process, made on first use.
  static LeaveRoundView& Instance();
};
