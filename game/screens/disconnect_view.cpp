/*
 * Builds its full-screen component once, at construction; each show raises it over the other
 * screens and plays its transition, and each hide stops that and makes it invisible.
 */
#include "game/screens/disconnect_view.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_transition.h"
#include "game/screens/round_screen.h"

DisconnectView::~DisconnectView() {
  if (comp) comp->RemoveFromParent();
}

void DisconnectView::Init() {
  comp = round_screen::CreateFullScreen("youxiduanwang");
}

void DisconnectView::DoShow() {
  // BeginShow runs first, so the view counts as shown even without a component.
  if (!BeginShow() || !comp) return;
  comp->SetPosition(0.0f, 0.0f);
  comp->SetVisible(true);
  round_screen::BringToTop(*comp);
  if (engine::UITransition* t = comp->GetTransition("t0")) t->Play();
}

void DisconnectView::DoHide() {
  GUIViewBase::DoHide();
  if (!comp) return;
  if (engine::UITransition* t = comp->GetTransition("t0")) t->Stop(true, false);
  comp->SetVisible(false);
}
