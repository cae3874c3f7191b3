#pragma once

#include <memory>
#include <string>

#include "game/screens/gui_view_base.h"

class RoundHud;
namespace engine {
class UIComponent;
}

// The in-round screen: shown when play starts, hidden at the round's end. It hosts the HUD of
// the round's mode (ClassicGameView, or ChaoGameView in the chaos mode) and replaces it only when
// the mode changes between rounds. The kill-streak and kill-notice overlays attach to its
// component, which is the hosted HUD's.
class GameView : public GUIViewBase {
 public:
  GameView();
  ~GameView() override;

  void DoShow() override;
  void DoHide() override;
  void Destroy() override {}

  RoundHud* childView() const { return _childView.get(); }
  const std::string& childViewName() const { return _childViewName; }
  // The hosted HUD's component, or null before the first show (or without a UI root).
  engine::UIComponent* component() const { return comp; }

 private:
  std::unique_ptr<RoundHud> _childView;
  std::string _childViewName;
  engine::UIComponent* comp = nullptr;
};
