#pragma once

#include <memory>
#include <string>

#include "game/entity/game_listeners.h"
#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
class UIText;
}  // namespace engine
class Services;

// The kill notice ("kill_m"): the killer's name, a skull and the victim's name, shown for
// 3 seconds at the top middle of the HUD.
class FlyKill : public GUIViewBase, public IUpdateGameTimeListener {
 public:
  static constexpr float kShowSeconds = 3.0f;

  FlyKill() { Init(); }
  ~FlyKill() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;
  void SetData(const std::string& killerName, const std::string& deadName, bool IsPlayer);
  void OnUpdateGameTime(GameEntity* entity, bool value) override;

  bool isPlayer() const { return _isPlayer; }
  float delay() const { return delay_; }
  engine::UIComponent* component() const { return comp.get(); }

 private:
  Services* _services = nullptr;
  std::shared_ptr<engine::UIComponent> comp;
  engine::UIText* txt1 = nullptr;  // the victim
  engine::UIText* txt2 = nullptr;  // the killer
  bool _isPlayer = false;
  float delay_ = 0.0f;
  GameEntity* listened_ = nullptr;
};
