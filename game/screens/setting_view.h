#pragma once

#include "game/screens/screen_view.h"

// Settings: the sound switch (its picture is its state; not stored, every start has sound on)
// and the way to the help screen.
class SettingView : public ScreenView {
 public:
  static constexpr const char* kSoundOn = "ui://caozuo/shengyin-kai";
  static constexpr const char* kSoundOff = "ui://caozuo/shengyin-guan";

  SettingView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;
};
