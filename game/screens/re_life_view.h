#pragma once

#include "game/screens/screen_view.h"

// The revival offer after a death with a life left: a rewarded advertisement brings the tank
// back; left alone for 10 seconds it asks for the advertisement by itself.
class ReLifeView : public ScreenView {
 public:
  ReLifeView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  int delay = 10;
  float timeTemp = 0.0f;
  bool IsUpdate = false;

 protected:
  void Tick(float dt) override;

 private:
  void OnContinue(bool automatic);
  void OnCancel();
};
