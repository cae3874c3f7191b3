#pragma once

#include "game/screens/screen_view.h"

// A full-screen dimming layer (the picture "zhuye-2" at 90 % opacity). Not a registered screen.
class MaskView : public ScreenView {
 public:
  MaskView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;
};
