/*
 * Feeds the round HUD along two paths: a refresh that copies the player's record and the ranking
 * into the widgets, and a tick that updates the fire fill, the power-ups and, in the classic HUD,
 * the remaining time. Widgets are looked up once in the constructors; without a UI root comp and
 * the widget pointers stay null, so code checks them before use. The base DoShow neither makes the
 * component visible nor starts listening: the classic DoShow does both after filling in the first
 * figures, and DoHide undoes both. Remaining time, rank and player state live in the UserData
 * singleton, not in the HUD.
 */
#include "game/screens/round_hud.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/virtual_joystick.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/rounds/game_create_service.h"
#include "game/rounds/i_map_logic.h"
#include "game/screens/round_screen.h"
#include "game/screens/tool_list.h"
#include "game/screens/time_over_view.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kGreen{0.49f, 1.0f, 0.42f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.32f, 0.28f, 1.0f};

}  // namespace

RoundHud::RoundHud(const char* component, const char* toolListName) {
  _services = round_screen::ServicesOrNull();
  comp = round_screen::CreateFullScreen(component);
  engine::UIList* tools = nullptr;
  if (comp) {
    levelTxt = &round_screen::Text(*comp, "n26");
    killTxt = &round_screen::Text(*comp, "n27");
    scoreTxt = &round_screen::Text(*comp, "n28");
    pb = &round_screen::Bar(*comp, "n104");
    list = &round_screen::List(*comp, "n124");
    // The leaderboard is for display only, so it takes no touches.
    list->SetTouchable(false);
    // Rows are filled from _listData, so that vector has to be up to date before the list is given
    // its item count. The callback holds this and must not run after the HUD is gone.
    list->itemRenderer = [this](int index, engine::UIComponent& item) { RenderRow(index, item); };
    // These three results are dropped on purpose: the lookup throws when an element is missing or
    // is not a text, so a bad layout fails here and not in the first refresh, which looks them up
    // again.
    round_screen::Text(*comp, "n108");
    round_screen::Text(*comp, "n55");
    round_screen::Text(*comp, "n80");
    tools = &round_screen::List(*comp, toolListName);
  }
  // Created even when no component was built, then with a null list, so DoShow, DoHide and the
  // tick can use _toolList without a check.
  _toolList = std::make_unique<ToolList>(_services, tools);
  if (_services != nullptr && _services->contexts != nullptr) {
    _vehicleGroup = _services->contexts->game.GetGroup(GameMatcher::AI());
  }
  // Six is the row limit applied in OnUpdateGameViewUI.
  _listData.reserve(6);
}

RoundHud::~RoundHud() {
  // Screens go only when a test drops the registry; the entities they listened to are gone by
  // then, so they are not touched here.
  listenedEntity_ = nullptr;
  // The UI root keeps its own reference to the component, so releasing comp alone would leave it
  // on screen.
  if (comp) comp->RemoveFromParent();
}

// Safe to repeat in either direction: listenedEntity_ is set exactly while the HUD is registered,
// so a second call does nothing. Removal goes to the remembered entity, not to whatever the
// services name as main entity by then. With no main entity, switching on leaves the HUD
// unregistered.
void RoundHud::SetListening(bool on) {
  GameEntity* main = _services != nullptr ? _services->mainEntity : nullptr;
  if (on) {
    if (listenedEntity_ != nullptr || main == nullptr) return;
    listenedEntity_ = main;
    main->AddUpdateGameTimeListener(static_cast<IUpdateGameTimeListener*>(this));
    main->AddUpdateGameViewUIListener(static_cast<IUpdateGameViewUIListener*>(this));
    return;
  }
  if (listenedEntity_ == nullptr) return;
  if (listenedEntity_->hasUpdateGameTimeListener()) {
    listenedEntity_->RemoveUpdateGameTimeListener(this, true);
  }
  if (listenedEntity_->hasUpdateGameViewUIListener()) {
    listenedEntity_->RemoveUpdateGameViewUIListener(this, true);
  }
  listenedEntity_ = nullptr;
}

void RoundHud::DoShow() {
  GUIViewBase::DoShow();
  if (comp) comp->SetPosition(0.0f, 0.0f);
  _toolList->DoShow();
  UIManager* ui = _services != nullptr ? _services->uiManager : nullptr;
  if (ui != nullptr) ui->ShowFireButtons(true, chaos());
  // Clears a reload fill left from an earlier showing before the first tick arrives.
  UpdateButtonPer(0.0f);
  if (ui != nullptr) {
    ui->SetJoySticEnabled(true);
    if (ui->fireJoyStic1 != nullptr) {
      // The extra fire stick belongs to the chaos HUD; the classic one switches it off explicitly,
      // since the UI manager's stick is shared by both.
      if (chaos()) {
        ui->fireJoyStic1->Activate();
      } else {
        ui->fireJoyStic1->Deactivate();
      }
    }
  }
}

void RoundHud::DoHide() {
  GUIViewBase::DoHide();
  _rankFreshInterval = -1.0f;
  // Listening ends before the rest is put away, so no tick or refresh reaches a hidden HUD.
  SetListening(false);
  _toolList->DoHide();
  UIManager* ui = _services != nullptr ? _services->uiManager : nullptr;
  if (ui != nullptr) {
    ui->SetJoySticEnabled(false);
    ui->ShowFireButtons(false, false);
  }
  if (comp) comp->SetVisible(false);
}

void RoundHud::Destroy() {
  SetListening(false);
  if (comp) comp->RemoveFromParent();
}

// Leaves the last figures standing when the player's tank is absent, destroyed or without its
// record. The ranking is searched by the address of that record.
void RoundHud::OnUpdateGameViewUI(GameEntity*, GameEntity* player, engine::ecs::Group*) {
  if (player == nullptr || player->hasDestroyed() || !player->hasVehiclePlayingData()) return;
  TempTankData* me = player->vehiclePlayingData()->value;
  if (me == nullptr) return;
  if (comp) {
    levelTxt->SetText(std::to_string(me->Level));
    killTxt->SetText(std::to_string(me->Kill));
    scoreTxt->SetText(std::to_string(me->Score));
    pb->SetMax(me->NextLevelExp);
    pb->SetValue(me->CurrentExp);
  }

  _rankFreshInterval = static_cast<float>(engine::Time::Shared().time());
  _listData.clear();
  int rank = 0;
  IMapLogic* map = _services != nullptr && _services->createService != nullptr
                       ? _services->createService->map
                       : nullptr;
  if (map != nullptr) {
    const std::vector<TempTankData*>& ranked = map->GetPlayersData();
    // Only the rows are capped; the rank is searched in the full ranking. With eight tanks and the
    // player seventh, six rows are shown and rank becomes 7. It stays 0 when there is no map or
    // the player is not in the ranking. The copied pointers are borrowed, not owned.
    const std::size_t shown = std::min<std::size_t>(6, ranked.size());
    _listData.assign(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown));
    const auto it = std::find(ranked.begin(), ranked.end(), me);
    if (it != ranked.end()) rank = static_cast<int>(it - ranked.begin()) + 1;
  }
  UserData::GetInstance().roundRank = rank;
  if (comp) {
    round_screen::Text(*comp, "n108").SetText(std::to_string(rank));
    round_screen::Text(*comp, "n55").SetText(me->UserName);
    round_screen::Text(*comp, "n80").SetText(std::to_string(me->Score));
    list->SetNumItems(static_cast<int>(_listData.size()));
  }
}

void RoundHud::RenderRow(int index, engine::UIComponent& item) const {
  if (index < 0 || index >= static_cast<int>(_listData.size())) return;
  const TempTankData* row = _listData[static_cast<std::size_t>(index)];
  // The player's row is recognised by the record's address, so another tank with the same name
  // stays white.
  const bool mine = row == &UserData::GetInstance().playerData;
  const engine::Color colour = mine ? kGreen : kWhite;
  if (auto* name = item.GetChild("n4"); name != nullptr && name->AsText() != nullptr) {
    name->AsText()->SetText(row->UserName);
    name->AsText()->SetColor(colour);
  }
  if (auto* score = item.GetChild("n5"); score != nullptr && score->AsText() != nullptr) {
    score->AsText()->SetText(std::to_string(row->Score));
    score->AsText()->SetColor(colour);
  }
  if (auto* number = item.GetChild("n2"); number != nullptr && number->AsLoader() != nullptr) {
    number->AsLoader()->SetUrl("ui://caozuo/" + std::to_string(index + 1));
  }
  if (auto* back = item.GetChild("n0"); back != nullptr && back->AsLoader() != nullptr) {
    // Position wins over ownership: the first two rows keep their own backgrounds even when one is
    // the player's. A player in second place gets ph-2 with green text, in fourth place ph-4.
    const char* url = index == 0   ? "ui://caozuo/ph-1"
                      : index == 1 ? "ui://caozuo/ph-2"
                      : mine       ? "ui://caozuo/ph-4"
                                   : "ui://caozuo/ph-3";
    back->AsLoader()->SetUrl(url);
  }
}

// Share of the reload still to go: a delay of 0.5 with an AttackDelay of 2 gives 0.25. A delay
// below zero counts as 0, and a non-positive AttackDelay returns early, which also avoids dividing
// by zero.
float RoundHud::FirePer() const {
  const GameEntity* player = round_screen::Player(_services);
  if (player == nullptr || !player->hasFire() || !player->hasVehiclePlayingData()) return 0.0f;
  const TempTankData* record = player->vehiclePlayingData()->value;
  if (record == nullptr || record->AttackDelay <= 0.0f) return 0.0f;
  return std::max(player->fire()->delay / record->AttackDelay, 0.0f);
}

void RoundHud::UpdateButtonPer(float per) {
  UIManager* ui = _services != nullptr ? _services->uiManager : nullptr;
  if (ui == nullptr) return;
  if (ui->buttonPer != nullptr) {
    ui->buttonPer->SetMax(1.0);
    ui->buttonPer->SetValue(per);
  }
  // The exact comparison works because FirePer clamps to exactly 0 once the delay has run out.
  if (ui->attackImage != nullptr) ui->attackImage->SetAlpha(per == 0.0f ? 0.0f : 1.0f);
}

void RoundHud::UpdateFireFills() {
  UpdateButtonPer(FirePer());
  if (_services != nullptr && _services->uiManager != nullptr) {
    _services->uiManager->UpdateStickViews();
  }
}

// ---- classic ----

ClassicGameView::ClassicGameView() : RoundHud("youxi caozuo", "n140") {
  if (comp) timeTxt = &round_screen::Text(*comp, "n132");
}

void ClassicGameView::ShowClock() {
  if (timeTxt != nullptr) timeTxt->SetText(round_screen::Clock(UserData::GetInstance().roundPlayTime));
}

void ClassicGameView::DoShow() {
  RoundHud::DoShow();
  ShowClock();
  // The previous round may have left the clock red.
  if (timeTxt != nullptr) timeTxt->SetColor(kWhite);
  // Runs one refresh by hand so the figures are current before the component becomes visible,
  // without waiting for the first event.
  OnUpdateGameViewUI(_services != nullptr ? _services->mainEntity : nullptr,
                     round_screen::Player(_services), _vehicleGroup);
  if (comp) comp->SetVisible(true);
  SetListening(true);
}

void ClassicGameView::OnUpdateGameTime(GameEntity*, bool) {
  UserData& user = UserData::GetInstance();
  // A dead player also stops the clock, and this check keeps the time-up branch below from running
  // again on the next tick.
  if (!IsShow() || user.state == PlayerState::DEAD) return;
  if (round_screen::PlayerAlive(_services)) UpdateFireFills();
  _toolList->Refresh();

  user.roundPlayTime -= engine::Time::Shared().deltaTime();
  // The fraction is cut off, so the warning begins just below 11 seconds (10.9 gives 10) and the
  // round ends just below 1 second (0.9 gives 0).
  const int t = static_cast<int>(user.roundPlayTime);
  if (t <= 10) {
    auto* over = UIManager::GetUI<TimeOverView>(UIType::TimeOverView);
    if (over == nullptr || !over->IsShow()) {
      UIManager::ShowUI(UIType::TimeOverView);
      // Fetched again because the view may not have existed before ShowUI.
      over = UIManager::GetUI<TimeOverView>(UIType::TimeOverView);
    }
    if (timeTxt != nullptr) timeTxt->SetColor(kRed);
    if (t <= 0) {
      // Time is up: the player's tank goes at once, with no life left to revive.
      if (_services != nullptr && _services->uiManager != nullptr) {
        _services->uiManager->SetJoySticEnabled(false);
      }
      // Drops the remaining fraction or overshoot, so the stored time and the clock both end at
      // exactly zero.
      user.roundPlayTime = 0.0f;
      if (over != nullptr) over->SetData(t, true);
      user.lifeCount = 0;
      if (GameEntity* player = round_screen::Player(_services)) {
        if (player->hasUnderAttack()) player->RemoveUnderAttack();
        // A tank that was already destroyed must not be given the component a second time.
        if (!player->hasDestroyed()) player->AddDestroyed(true);
      }
      user.deadDelay = 1.0f;
      user.state = PlayerState::DEAD;
      ShowClock();
      return;
    }
    if (over != nullptr) over->SetData(t, false);
  }
  ShowClock();
}
