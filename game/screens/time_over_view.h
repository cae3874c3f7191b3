#pragma once

#include <memory>

#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
}
class Services;

// The classic round's last ten seconds ("Time gameove"): a pulsing countdown "n3" with its
// number "n0", then the time-up picture "n1" and text "n2" when the clock reaches zero.
class TimeOverView : public GUIViewBase {
 public:
  TimeOverView() { Init(); }
  ~TimeOverView() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;
  // `time` > 0: the countdown shows it. `time` <= 0: time is up (the banner replaces the
  // countdown); `isOver` says the same from the caller's side.
  void SetData(int time, bool isOver);

  engine::UIComponent* component() const { return comp.get(); }
  engine::UIComponent* countdown() const { return _timeComp; }

 private:
  Services* _services = nullptr;
  std::shared_ptr<engine::UIComponent> comp;
  engine::UIComponent* _timeComp = nullptr;
};
