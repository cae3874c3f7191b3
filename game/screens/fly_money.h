#pragma once

#include <memory>
#include <string>

#include "engine/core/vector2.h"
#include "engine/ui/ui_ticker.h"
#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
}
class Services;

// One flying coin or diamond icon ("jinbizuanshi"), spawned from the UI pool by name "FlyMoney":
// it fades in at its start, waits, then flies to its end and goes back to the pool.
class FlyMoney : public GUIViewBase, public engine::UITickable {
 public:
  static constexpr float kFlySeconds = 0.4f;

  FlyMoney() { Init(); }
  ~FlyMoney() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;
  // iconType "0" coin, "1" diamond; `stp`, `enp` in root (UI) pixels; `delay` seconds before
  // the flight.
  void SetData(const std::string& iconType, engine::Vector2 stp, engine::Vector2 enp, float delay);

  engine::UIComponent* component() const { return comp.get(); }
  void Tick(float dt) override;

 private:
  Services* _services = nullptr;
  std::shared_ptr<engine::UIComponent> comp;
  engine::Vector2 from_{};
  engine::Vector2 to_{};
  float wait_ = 0.0f;
  float elapsed_ = 0.0f;
};
