#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
class UIProgressBar;
class UIText;
}  // namespace engine
class Services;

// The player's kill-streak banner ("first blood"): the streak's title and a bar that drains over
// the streak window. Shown by the award each time the player kills, after ContinueKill rose; a
// kill within the window restarts the bar with the next, shorter window. When the bar runs out
// the streak is over (ContinueKill = 0) and the banner hides.
class KillEffectView : public GUIViewBase {
 public:
  KillEffectView() { Init(); }
  ~KillEffectView() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // The title of streak n ("First Blood", ..., "KILL 4").
  static std::string TitleOf(int n);
  // The streak window of the n-th consecutive kill, seconds (streaks past 30 use the 30th).
  static float WindowOf(int n);

  // The running streak window, seconds.
  float streakWindow() const { return delay; }
  engine::UIComponent* component() const { return comp.get(); }

 private:
  void OnWindowOver();

  Services* _services = nullptr;
  std::shared_ptr<engine::UIComponent> comp;
  engine::UIText* txt = nullptr;
  engine::UIProgressBar* bar_ = nullptr;
  std::string _info;
  float delay = 0.0f;
  static const std::array<float, 30> list;
};
