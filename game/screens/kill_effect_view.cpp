/*
 * Shows the streak banner and ends the streak when its bar has drained. DoShow reads ContinueKill,
 * looks up the title and the time window, and starts the bar's tween; when the tween ends,
 * OnWindowOver zeroes the count and hides the banner. The count must therefore be raised before
 * the show.
 */
#include "game/screens/kill_effect_view.h"

#include <algorithm>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/profile/user_data.h"
#include "game/screens/game_view.h"
#include "game/screens/round_screen.h"
#include "game/screens/ui_manager.h"

namespace {

constexpr float kBannerY = 330.0f;

}  // namespace

// Index 0 holds the window for the first kill; the values never rise, going from 8 s down to 4 s.
const std::array<float, 30> KillEffectView::list = {
    8.0f, 7.8f, 7.6f, 7.4f, 7.2f, 7.0f, 6.8f, 6.6f, 6.4f, 6.2f, 6.0f, 5.8f, 5.6f, 5.4f, 5.2f,
    5.0f, 5.0f, 5.0f, 4.8f, 4.6f, 4.4f, 4.2f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f};

KillEffectView::~KillEffectView() {
  // The tween's callback captures this, so it must not outlive the view.
  if (bar_ != nullptr) bar_->StopTween(false);
  if (comp) comp->RemoveFromParent();
}

std::string KillEffectView::TitleOf(int n) {
  switch (n) {
    case 1:
      return "First Blood";
    case 2:
      return "Double Kill";
    case 3:
      return "Killspring";
    case 5:
      return "Rampage";
    case 8:
      return "Unstop";
    case 15:
      return "Domnating";
    case 20:
      return "Super Hero";
    default:
      return "KILL " + std::to_string(n);
  }
}

float KillEffectView::WindowOf(int n) {
  // Counts outside the table use its ends: 0 reads index 0 (8 s) and 45 reads index 29 (4 s).
  const int i = std::clamp(n, 1, static_cast<int>(list.size())) - 1;
  return list[static_cast<std::size_t>(i)];
}

void KillEffectView::Init() {
  _services = round_screen::ServicesOrNull();
  comp = round_screen::Create("first blood");
  if (!comp) return;
  comp->SetPivot(0.5f, 0.5f, true);
  // Below the leaderboard, which ends at 284 on the round's screen.
  comp->SetY(kBannerY);
  comp->SetVisible(false);
  txt = &round_screen::Text(*comp, "n1");
  txt->SetSingleLine(true);
  bar_ = &round_screen::Bar(*comp, "n2");
}

void KillEffectView::DoShow() {
  GUIViewBase::DoShow();
  if (!comp) return;
  auto* game = UIManager::GetUI<GameView>(UIType::GameView);
  engine::UIComponent* hud = game != nullptr ? game->component() : nullptr;
  if (hud != nullptr) {
    hud->AddChild(comp);
  } else if (engine::UIRoot* root = engine::UIRoot::Current()) {
    root->AddChild(comp);
  }
  if (engine::UIRoot* root = engine::UIRoot::Current(); root != nullptr && comp->parent()) {
    // Integer arithmetic gives a whole pixel: a width of 1000 becomes 333 * 2 = 666, which is then
    // converted to the parent's coordinates.
    const float twoThirds = static_cast<float>(static_cast<int>(root->width()) / 3 * 2);
    comp->SetX(comp->parent()->RootToLocal({twoThirds, 0.0f}).x);
  }
  // A new kill restarts the window.
  engine::UITransition* scale = comp->GetTransition("t0");
  if (scale != nullptr) scale->Stop(false, false);
  // The earlier kill's tween would otherwise reach its own end and call OnWindowOver in the middle
  // of the new window.
  bar_->StopTween(false);

  const int n = UserData::GetInstance().playerData.ContinueKill;
  delay = WindowOf(n);
  if (scale != nullptr) {
    scale->Play();
  } else {
    comp->SetScale(0.4f, 0.4f);
  }
  bar_->SetMax(delay);
  bar_->SetValue(delay);
  bar_->TweenValue(0.0, delay, {}, [this] { OnWindowOver(); });
  comp->SetVisible(true);
  _info = TitleOf(n);
  txt->SetText(_info);
}

void KillEffectView::OnWindowOver() {
  // Only a window that runs out clears the count; a direct DoHide leaves the streak as it is.
  UserData::GetInstance().playerData.ContinueKill = 0;
  DoHide();
}

void KillEffectView::DoHide() {
  GUIViewBase::DoHide();
  if (!comp) return;
  if (engine::UITransition* scale = comp->GetTransition("t0")) scale->Stop(false, false);
  bar_->StopTween(false);
  comp->RemoveFromParent();
  comp->SetVisible(false);
}
