/*
 * Switches between the two loading layouts and publishes the matching load time in UserData.
 * DoShow picks the form, Use rebuilds the component when the form differs from the current one,
 * and DoHide keeps it built for the next show.
 */
#include "game/screens/game_loading_view.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_transition.h"
#include "game/profile/user_data.h"
#include "game/screens/round_screen.h"

GameLoadingView::~GameLoadingView() {
  if (comp) comp->RemoveFromParent();
}

void GameLoadingView::Init() {
  Use("Component8");
}

void GameLoadingView::Use(const char* form) {
  if (comp) comp->RemoveFromParent();
  form_ = form;
  const bool isShort = form_ == "Loading_8";
  UserData::GetInstance().loadingShowTime = isShort ? kShortSeconds : kLongSeconds;
  comp = round_screen::CreateFullScreen(form);
  if (comp && isShort) {
    if (engine::UITransition* t = comp->GetTransition("t0")) t->Play(-1, 0.0f);
  }
}

void GameLoadingView::DoShow() {
  // The long form only for the first classic round; shown before, or another mode: short.
  const bool classic = UserData::GetInstance().mode == GameMode::CLASSIC_MODE;
  // The count is read before BeginShow raises it. Read afterwards, it would be 1 on the first
  // classic show and select the short form.
  const char* wanted = !classic || showCount() > 0 ? "Loading_8" : "Component8";
  if (!BeginShow()) return;
  if (form_ != wanted) Use(wanted);
  if (!comp) return;
  comp->SetPosition(0.0f, 0.0f);
  comp->SetVisible(true);
  round_screen::BringToTop(*comp);
}

void GameLoadingView::DoHide() {
  GUIViewBase::DoHide();
  if (comp) comp->SetVisible(false);
}
