/*
 * Puts the kill notice on the HUD and takes it off again when its time is up. DoShow attaches the
 * component, sets the countdown and registers with the main entity's game-time updates. Each
 * update subtracts the frame time, and at zero DoHide unregisters, detaches the component and
 * clears the player flag. SetData writes only the two names and that flag, so it neither shows the
 * notice nor extends it.
 */
#include "game/screens/fly_kill.h"

#include "engine/core/time.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/entity/game_entity.h"
#include "game/screens/game_view.h"
#include "game/screens/round_screen.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

FlyKill::~FlyKill() {
  listened_ = nullptr;  // the entities are gone before the screens in every teardown
  if (comp) comp->RemoveFromParent();
}

void FlyKill::Init() {
  _services = round_screen::ServicesOrNull();
  comp = round_screen::Create("kill_m");
  if (!comp) return;
  comp->SetPivot(0.5f, 0.5f, true);
  comp->SetY(200.0f);
  comp->SetVisible(false);
  txt1 = &round_screen::Text(*comp, "n2");
  txt2 = &round_screen::Text(*comp, "n3");
}

void FlyKill::DoShow() {
  GUIViewBase::DoShow();
  // There is no already-shown check here, so a second kill during the notice gives it the full 3
  // seconds again.
  delay_ = kShowSeconds;
  if (comp) {
    comp->SetVisible(true);
    auto* game = UIManager::GetUI<GameView>(UIType::GameView);
    engine::UIComponent* hud = game != nullptr ? game->component() : nullptr;
    if (hud != nullptr) {
      hud->AddChild(comp);
    } else if (engine::UIRoot* root = engine::UIRoot::Current()) {
      root->AddChild(comp);
    }
    // The parent may have its own offset or scale, so the root's middle is converted to parent
    // coordinates: for a root 1080 wide, the point x = 540.
    if (engine::UIRoot* root = engine::UIRoot::Current(); root != nullptr && comp->parent()) {
      comp->SetX(comp->parent()->RootToLocal({root->width() / 2.0f, 0.0f}).x);
    }
    if (engine::UITransition* t = comp->GetTransition("t0")) t->Play();
  }
  GameEntity* main = _services != nullptr ? _services->mainEntity : nullptr;
  // A repeated show finds listened_ already set and does not register a second time.
  if (listened_ == nullptr && main != nullptr) {
    listened_ = main;
    main->AddUpdateGameTimeListener(this);
  }
}

void FlyKill::SetData(const std::string& killerName, const std::string& deadName, bool IsPlayer) {
  if (txt2 != nullptr) txt2->SetText(killerName);
  if (txt1 != nullptr) txt1->SetText(deadName);
  _isPlayer = IsPlayer;
}

void FlyKill::OnUpdateGameTime(GameEntity*, bool) {
  if (!IsShow()) return;
  delay_ -= engine::Time::Shared().deltaTime();
  if (delay_ <= 0.0f) {
    delay_ = 0.0f;
    DoHide();
  }
}

void FlyKill::DoHide() {
  GUIViewBase::DoHide();
  if (listened_ != nullptr) {
    if (listened_->hasUpdateGameTimeListener()) listened_->RemoveUpdateGameTimeListener(this, true);
    listened_ = nullptr;
  }
  _isPlayer = false;
  if (!comp) return;
  if (engine::UITransition* t = comp->GetTransition("t0")) t->Stop(true, false);
  comp->RemoveFromParent();
  comp->SetVisible(false);
}
