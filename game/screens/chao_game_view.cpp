/*
 * Adds lives, the missile reload fill and the skill chooser to the shared round HUD. DoShow draws
 * the current state and turns listening on; OnUpdateGameTime then refreshes lives on each call,
 * and fills and tools while the player lives. Its timer spaces out the checks that open the
 * chooser. Destroy frees the chooser, which is why the time update tests for it first.
 */
#include "game/screens/chao_game_view.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/entity/game_entity.h"
#include "game/profile/user_data.h"
#include "game/screens/round_screen.h"
#include "game/screens/skill_chooser.h"
#include "game/screens/tool_list.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

ChaoGameView::ChaoGameView() : RoundHud("youxi caozuo_dld", "n145") {
  _TempTime = 0.0f;
  _FreshInterval = 1.0f;
  if (_services != nullptr && _services->uiManager != nullptr) {
    buttonPer = _services->uiManager->buttonPer;
  }
  engine::UIComponent* chooser = nullptr;
  if (comp) {
    chooser = &round_screen::Comp(*comp, "n144");
    lifeTxt = &round_screen::Text(*comp, "lifeTxt");
  }
  _skillChooser = std::make_unique<SkillChooser>(_services, chooser);
}

ChaoGameView::~ChaoGameView() = default;

void ChaoGameView::ShowLives() {
  if (lifeTxt != nullptr) {
    // A negative count is shown as "x0".
    lifeTxt->SetText("x" + std::to_string(std::max(0, UserData::GetInstance().lifeCount)));
  }
}

void ChaoGameView::DoShow() {
  RoundHud::DoShow();
  OnUpdateGameViewUI(_services != nullptr ? _services->mainEntity : nullptr,
                     round_screen::Player(_services), _vehicleGroup);
  ShowLives();
  if (comp) comp->SetVisible(true);
  SetListening(true);
  _TempTime = 0.0f;
}

void ChaoGameView::DoHide() {
  RoundHud::DoHide();
  _skillChooser->DoHide();
}

void ChaoGameView::Destroy() {
  RoundHud::Destroy();
  _skillChooser.reset();
}

void ChaoGameView::UpdateButtonPer1(float per) {
  UIManager* ui = _services != nullptr ? _services->uiManager : nullptr;
  if (ui == nullptr || ui->buttonPer1 == nullptr) return;
  ui->buttonPer1->SetMax(1.0);
  ui->buttonPer1->SetValue(per);
}

void ChaoGameView::UpdateFireFills() {
  RoundHud::UpdateFireFills();
  float per = 0.0f;
  const GameEntity* player = round_screen::Player(_services);
  if (player != nullptr && player->hasMissileFire() && player->hasVehiclePlayingData()) {
    const TempTankData* record = player->vehiclePlayingData()->value;
    // A positive full delay is required before dividing by it. With 3 s left of 12 the fill is
    // 0.25; a missing player, missile or record leaves it at 0.
    if (record != nullptr && record->CallMissilePlaneDelay > 0.0f) {
      per = std::max(player->missileFire()->delay / record->CallMissilePlaneDelay, 0.0f);
    }
  }
  UpdateButtonPer1(per);
}

void ChaoGameView::OnUpdateGameTime(GameEntity*, bool) {
  _TempTime += engine::Time::Shared().deltaTime();
  if (round_screen::PlayerAlive(_services)) {
    UpdateFireFills();
    _toolList->Refresh();
  }
  ShowLives();
  if (_TempTime < _FreshInterval) return;
  // Restarted before the chooser is tested, so if it is still open or nothing is queued, the next
  // look comes a full interval later.
  _TempTime = 0.0f;
  UserData& user = UserData::GetInstance();
  if (!_skillChooser || _skillChooser->IsShow() || user.SkillList.empty()) return;
  _skillChooser->DoShow();
  const std::vector<SkillData> offer = user.ShowNextSkillData();
  if (offer.size() >= 3) _skillChooser->SetData(offer[0], offer[1], offer[2]);
}
