/*
 * Asks for confirmation before a round is left, using one instance made on first use; both buttons
 * close the dialog, but only yes goes on to the controller.
 */
#include "game/screens/leave_round_view.h"

#include <memory>

#include "engine/ui/ui_component.h"
#include "game/shell/game_controler.h"

namespace {
std::unique_ptr<LeaveRoundView>& Slot() {
  static std::unique_ptr<LeaveRoundView> slot;
  return slot;
}
}  // namespace

LeaveRoundView& LeaveRoundView::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<LeaveRoundView>();
  return *slot;
}

void LeaveRoundView::Init() {
  Build("leave_confirm");
  SetKeys("btn_no", "btn_yes");
  OnClick("btn_no", [this] { DoHide(); });
  OnClick("btn_yes", [this] {
    // Hiding comes first, so the dialog is already closed when LeaveRound runs.
    DoHide();
    if (GameControler* controller = GameControler::GetInstance()) controller->LeaveRound();
  });
}

void LeaveRoundView::DoShow() {
  if (!BeginShow()) return;
  Place();
  PlayOpen();
}

void LeaveRoundView::DoHide() {
  GUIViewBase::DoHide();
  HideComponent();
}
