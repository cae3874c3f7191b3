#pragma once

#include <memory>

#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
}

// Shown while the network is unreachable ("youxiduanwang"); it has no buttons and goes away when
// the round lifecycle's network check finds the network again.
class DisconnectView : public GUIViewBase {
 public:
  DisconnectView() { Init(); }
  ~DisconnectView() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;

  engine::UIComponent* component() const { return comp.get(); }

 private:
  std::shared_ptr<engine::UIComponent> comp;
};
