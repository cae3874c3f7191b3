/*
 * Carries one pooled icon from a start point to an end point. SetData stores the path, resets the
 * clock and starts the ticks; Tick fades the icon and moves it; on arrival DoHide stops the ticks
 * and gives the object back to the pool service.
 */
#include "game/screens/fly_money.h"

#include <algorithm>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_root.h"
#include "game/presentation/pool_service.h"
#include "game/screens/round_screen.h"
#include "game/shell/services.h"

FlyMoney::~FlyMoney() {
  StopTicking();
  if (comp) comp->RemoveFromParent();
}

void FlyMoney::Init() {
  _services = round_screen::ServicesOrNull();
  comp = round_screen::Create("jinbizuanshi");
  if (!comp) return;
  comp->SetVisible(false);
  round_screen::Loader(*comp, "n1");
  engine::UIRoot::Current()->AddChild(comp);
}

void FlyMoney::SetData(const std::string& iconType, engine::Vector2 stp, engine::Vector2 enp,
                       float delay) {
  from_ = stp;
  to_ = enp;
  // A negative delay counts as none, which also keeps the divisor in Tick at 0.4 or more.
  wait_ = std::max(0.0f, delay);
  elapsed_ = 0.0f;
  if (comp) {
    round_screen::Loader(*comp, "n1").SetUrl(iconType == "1" ? "ui://48zcuii6atpjwyca"
                                                             : "ui://48zcuii6w9xtl");
    comp->SetPosition(stp);
    comp->SetAlpha(0.0f);
  }
  StartTicking();
}

void FlyMoney::Tick(float dt) {
  elapsed_ += dt;
  // Alpha rises over wait and flight together: with a wait of 0.6 s it is 0.6 when the icon starts
  // to move and 1 on arrival.
  if (comp) comp->SetAlpha(std::min(1.0f, elapsed_ / (wait_ + kFlySeconds)));
  if (elapsed_ < wait_) return;
  const float k = std::min(1.0f, (elapsed_ - wait_) / kFlySeconds);
  // Quadratic ease-out: half the flight time, k = 0.5, already covers 0.75 of the distance.
  const float eased = 1.0f - (1.0f - k) * (1.0f - k);
  if (comp) comp->SetPosition(from_ + (to_ - from_) * eased);
  if (k >= 1.0f) DoHide();
}

void FlyMoney::DoShow() {
  GUIViewBase::DoShow();
  if (!comp) return;
  if (engine::UIRoot* root = engine::UIRoot::Current()) root->AddChild(comp);  // on top
  comp->SetVisible(true);
}

void FlyMoney::DoHide() {
  GUIViewBase::DoHide();
  StopTicking();
  if (comp) comp->SetVisible(false);
  // The hand-back comes last, so nothing here touches the object once the pool has it.
  if (_services != nullptr && _services->poolService != nullptr) {
    _services->poolService->DestroyUI(this);
  }
}

void RegisterRoundScreens() {
  PoolService::RegisterUIClass<FlyMoney>("FlyMoney");
}
