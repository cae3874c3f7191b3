#pragma once

#include "game/screens/screen_view.h"

// The help: how to play, as the layout's own list; a close button.
class HelpView : public ScreenView {
 public:
  HelpView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;
};
