/*
 * Shows the remaining seconds and swaps them for the time-up picture and text at zero. DoShow puts
 * the countdown state back, SetData then drives the display, and DoHide stops both transitions. If
 * Init gets no component, _timeComp stays null and the other methods return before using it.
 */
#include "game/screens/time_over_view.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/screens/round_screen.h"

TimeOverView::~TimeOverView() {
  if (comp) comp->RemoveFromParent();
}

void TimeOverView::Init() {
  _services = round_screen::ServicesOrNull();
  comp = round_screen::CreateFullScreen("Time gameove");
  if (!comp) return;
  _timeComp = &round_screen::Comp(*comp, "n3");
  round_screen::Text(*_timeComp, "n0");
  round_screen::Elem(*comp, "n1");
  round_screen::Elem(*comp, "n2");
}

void TimeOverView::DoShow() {
  if (IsShow()) return;
  GUIViewBase::DoShow();
  if (!comp) return;
  comp->SetVisible(true);
  round_screen::BringToTop(*comp);
  // The view is reused, so an earlier time-up may have left the picture and text visible.
  round_screen::Elem(*comp, "n1").SetVisible(false);
  round_screen::Elem(*comp, "n2").SetVisible(false);
  if (engine::UITransition* t = _timeComp->GetTransition("t0")) t->Play(2, 0.0f);
  _timeComp->SetVisible(true);
}

void TimeOverView::SetData(int time, bool isOver) {
  (void)isOver;  // the time decides, as the countdown's owner passes both
  if (!comp) return;
  if (time <= 0) {
    round_screen::Elem(*comp, "n1").SetVisible(true);
    round_screen::Elem(*comp, "n2").SetVisible(true);
    // The countdown stays hidden from here until the next DoShow; a later positive time only
    // changes its number.
    _timeComp->SetVisible(false);
    if (engine::UITransition* t = comp->GetTransition("t0")) t->Play();
    return;
  }
  round_screen::Text(*_timeComp, "n0").SetText(std::to_string(time));
}

void TimeOverView::DoHide() {
  GUIViewBase::DoHide();
  if (!comp) return;
  if (engine::UITransition* t = _timeComp->GetTransition("t0")) t->Stop(true, false);
  if (engine::UITransition* t = comp->GetTransition("t0")) t->Stop(true, false);
  comp->SetVisible(false);
}
