/*
 * Closes itself through UIManager when its button is clicked, and ignores a show while it is
 * already open.
 */
#include "game/screens/help_view.h"

#include "engine/ui/ui_component.h"
#include "game/screens/ui_manager.h"

void HelpView::Init() {
  Build("Help");
  SetKeys("btn_close", "btn_close");
  OnClick("btn_close", [] { UIManager::HideUI(UIType::HelpView); });
}

void HelpView::DoShow() {
  if (!BeginShow()) return;
  Place();
}

void HelpView::DoHide() {
  GUIViewBase::DoHide();
  HideComponent();
}
