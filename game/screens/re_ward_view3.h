#pragma once

#include <string>

#include "game/screens/screen_view.h"

// The small reward popup of the task screen: "+ amount" with a coin or diamond icon. It only
// shows; the task screen books the reward.
class ReWardView3 : public ScreenView {
 public:
  ReWardView3() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // "m_1000" (coins) or "d_30" (diamonds).
  void SetData(const std::string& reward);

  int count = 0;
};
