/*
 * Builds its layer once in Init, then places or hides that same component.
 */
#include "game/screens/mask_view.h"

#include "engine/ui/ui_component.h"

void MaskView::Init() {
  Build("mask");
  Elem("bg").SetAlpha(0.9f);
}

void MaskView::DoShow() {
  GUIViewBase::DoShow();
  Place(false);
}

void MaskView::DoHide() {
  GUIViewBase::DoHide();
  HideComponent();
}
