#pragma once

#include "game/screens/ui_type.h"

// Base of every screen. A screen is created on its first show, runs Init once, and is kept for
// the rest of the process; DoShow and DoHide toggle it.
class GUIViewBase {
 public:
  virtual ~GUIViewBase() = default;

  bool IsShow() const { return _isShow; }

  virtual void DoShow() { _isShow = true; }
  virtual void DoHide() { _isShow = false; }
  virtual void Init() {}
  virtual void Destroy() {}

  // How many times the screen actually opened (a show of a shown screen does not count).
  int showCount() const { return showCount_; }

 protected:
  GUIViewBase() = default;
  // For screens: call at the start of DoShow; false when already shown (the show does nothing).
  bool BeginShow() {
    if (_isShow) return false;
    GUIViewBase::DoShow();
    ++showCount_;
    return true;
  }

 private:
  bool _isShow = false;
  int showCount_ = 0;
};
