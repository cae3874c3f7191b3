#pragma once

#include <vector>

class GameEntity;
class Services;
namespace engine {
class UIComponent;
class UIList;
}  // namespace engine

// The HUD's list of the player's running timed power-ups: one item per power-up with its icon
// ("n0") and a bar of the time left ("n1", maximum = the power-up's delay).
class ToolList {
 public:
  // The kinds of power-up, in display order.
  enum class Kind { MutiWeapon, AtkRange, AtkSpeed, Speed };
  struct Entry {
    Kind kind;
    float delay;  // the bar's maximum, seconds
    float time;   // the bar's value, seconds
  };

  // `list` is the list element ("n140" / "n145"); null builds a list that shows nothing.
  ToolList(Services* services, engine::UIList* list);

  // Rebuilds the list from the player's power-ups (nothing when the player is missing or
  // Destroyed). Called every frame by the HUD.
  void Refresh();
  void DoShow();
  void DoHide();

  // What the list shows now, in order.
  const std::vector<Entry>& items() const { return _list; }
  // The icon URL of a kind ("ui://caozuo/buff_z_speed").
  static const char* IconOf(Kind kind);

 private:
  void Render(int index, engine::UIComponent& item) const;

  Services* _services = nullptr;
  engine::UIList* toolListElement = nullptr;
  GameEntity* _player = nullptr;
  std::vector<Entry> _list;
};
