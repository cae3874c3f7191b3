#pragma once

#include <string>
#include <vector>

#include "game/screens/screen_view.h"

// The seven-day sign-in. The days are laid out once, when the screen is made: days before the
// streak are taken, the streak's day is claimable, later days are locked. A click on the
// claimable day, the ok button or the close button takes today's reward; with nothing to claim
// the buttons just close the screen.
class SignView : public ScreenView {
 public:
  SignView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // The claimable day (0 to 6), or -1.
  int claimable() const { return claimable_; }
  void Claim();

 protected:
  void Tick(float dt) override;

 private:
  std::vector<std::string> rewards_;
  int claimable_ = -1;
  float closeDelay_ = -1.0f;
};
