/*
 * Mirrors the player's timed power-ups into a UI list. Refresh copies their times into _list and
 * sets the item count, and the list's renderer reads the entries back by index. _list must
 * therefore be filled before SetNumItems is called.
 */
#include "game/screens/tool_list.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "game/entity/game_entity.h"
#include "game/screens/round_screen.h"

ToolList::ToolList(Services* services, engine::UIList* list)
    : _services(services), toolListElement(list) {
  _list.reserve(4);
  if (toolListElement != nullptr) {
    // The list only displays, so it takes no touches during play.
    toolListElement->SetTouchable(false);
    // The renderer captures this, so the ToolList must stay at its address and outlive the list's
    // use of it.
    toolListElement->itemRenderer = [this](int index, engine::UIComponent& item) {
      Render(index, item);
    };
  }
}

const char* ToolList::IconOf(Kind kind) {
  switch (kind) {
    case Kind::MutiWeapon:
      return "ui://caozuo/buff_z_dubblebullet";
    case Kind::AtkRange:
      return "ui://caozuo/buff_z_atkrange";
    case Kind::AtkSpeed:
      return "ui://caozuo/buff_z_atkspd";
    case Kind::Speed:
      return "ui://caozuo/buff_z_speed";
  }
  return "";
}

void ToolList::Refresh() {
  _list.clear();
  // The player is looked up on each refresh, so a replaced player is picked up and a destroyed one
  // yields an empty list.
  _player = round_screen::Player(_services);
  if (_player != nullptr && !_player->hasDestroyed()) {
    // The order of these four checks is the display order; power-ups that are not running leave no
    // gap.
    if (_player->hasMutiWeaponTool()) {
      _list.push_back({Kind::MutiWeapon, _player->mutiWeaponTool()->delay,
                       _player->mutiWeaponTool()->time});
    }
    if (_player->hasAtkRangeTool()) {
      _list.push_back(
          {Kind::AtkRange, _player->atkRangeTool()->delay, _player->atkRangeTool()->time});
    }
    if (_player->hasAtkSpeedTool()) {
      _list.push_back(
          {Kind::AtkSpeed, _player->atkSpeedTool()->delay, _player->atkSpeedTool()->time});
    }
    if (_player->hasSpeedTool()) {
      _list.push_back({Kind::Speed, _player->speedTool()->delay, _player->speedTool()->time});
    }
  }
  if (toolListElement != nullptr) toolListElement->SetNumItems(static_cast<int>(_list.size()));
}

void ToolList::Render(int index, engine::UIComponent& item) const {
  if (index < 0 || index >= static_cast<int>(_list.size())) return;
  const Entry& e = _list[static_cast<std::size_t>(index)];
  if (auto* icon = item.GetChild("n0"); icon != nullptr && icon->AsLoader() != nullptr) {
    icon->AsLoader()->SetUrl(IconOf(e.kind));
  }
  if (auto* bar = item.GetChild("n1"); bar != nullptr && bar->AsProgressBar() != nullptr) {
    // With a delay of 10 and a time of 4, the bar stands at 40 percent.
    bar->AsProgressBar()->SetMax(e.delay);
    bar->AsProgressBar()->SetValue(e.time);
  }
}

void ToolList::DoShow() {
  _list.clear();
  if (toolListElement != nullptr) toolListElement->SetNumItems(0);
}

// Hiding and showing both just empty the list; the next Refresh fills it again.
void ToolList::DoHide() {
  DoShow();
}
