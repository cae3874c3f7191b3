#pragma once

#include <memory>
#include <vector>

#include "game/entity/game_listeners.h"
#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
class UIList;
class UIProgressBar;
class UIText;
namespace ecs {
class Group;
}  // namespace ecs
}  // namespace engine
class Services;
class TempTankData;
class ToolList;

// What the classic and the chaos HUD share: the player's level, kills, score and experience bar,
// the leaderboard of up to six tanks with the player's own rank below it, the power-up list, the
// fire-button fill and the sticks. The HUD listens to the main entity's per-frame clock and its
// periodic refresh while it is shown, and only then.
class RoundHud : public GUIViewBase,
                 public IUpdateGameTimeListener,
                 public IUpdateGameViewUIListener {
 public:
  ~RoundHud() override;

  void DoShow() override;
  void DoHide() override;
  void Destroy() override;

  void OnUpdateGameViewUI(GameEntity* entity, GameEntity* player,
                          engine::ecs::Group* group) override;
  // Sets UIManager.buttonPer to `per` (0..1, the reload still to go) and shows the fire-button
  // indicator UIManager.attackImage while reloading (opacity 0 at 0, else 1).
  void UpdateButtonPer(float per);

  engine::UIComponent* component() const { return comp.get(); }
  ToolList* toolList() const { return _toolList.get(); }
  // The leaderboard rows shown at the last refresh.
  const std::vector<TempTankData*>& listData() const { return _listData; }
  // Game time of the last leaderboard refresh; -1 after hiding.
  float rankFreshInterval() const { return _rankFreshInterval; }

 protected:
  // Builds `component` full screen on the UI root with the power-up list `toolListName`.
  RoundHud(const char* component, const char* toolListName);

  virtual bool chaos() const = 0;
  // The fire fills of this frame, from the player's weapon timers.
  virtual void UpdateFireFills();
  float FirePer() const;
  void RenderRow(int index, engine::UIComponent& item) const;
  // Registers (or removes) the HUD as listener of the main entity's clock and refresh.
  void SetListening(bool on);

  std::shared_ptr<engine::UIComponent> comp;
  engine::UIText* levelTxt = nullptr;
  engine::UIText* killTxt = nullptr;
  engine::UIText* scoreTxt = nullptr;
  engine::UIProgressBar* pb = nullptr;
  engine::UIList* list = nullptr;
  std::vector<TempTankData*> _listData;
  Services* _services = nullptr;
  float _rankFreshInterval = -1.0f;
  std::unique_ptr<ToolList> _toolList;
  engine::ecs::Group* _vehicleGroup = nullptr;

 private:
  GameEntity* listenedEntity_ = nullptr;
};

// The classic mode's HUD ("youxi caozuo"): the shared HUD plus the round clock "n132", which it
// counts down every frame and which ends the round at zero.
class ClassicGameView : public RoundHud {
 public:
  ClassicGameView();

  void DoShow() override;
  void OnUpdateGameTime(GameEntity* entity, bool value) override;

  engine::UIText* clockText() const { return timeTxt; }

 protected:
  bool chaos() const override { return false; }

 private:
  void ShowClock();

  engine::UIText* timeTxt = nullptr;
};
