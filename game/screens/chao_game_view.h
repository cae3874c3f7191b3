#pragma once

#include <memory>

#include "game/screens/round_hud.h"

class SkillChooser;
namespace engine {
class UIProgressBar;
}

// The chaos mode's HUD ("youxi caozuo_dld"): the shared HUD plus the missile button's fill, the
// lives left, and the skill chooser "n144", which opens the next queued offer at most once a
// second and only after the previous one was answered.
class ChaoGameView : public RoundHud {
 public:
  ChaoGameView();
  ~ChaoGameView() override;

  void DoShow() override;
  void DoHide() override;
  void Destroy() override;
  void OnUpdateGameTime(GameEntity* entity, bool value) override;
  // Sets UIManager.buttonPer1 (the missile call's reload still to go, 0..1).
  void UpdateButtonPer1(float per);

  SkillChooser* skillChooser() const { return _skillChooser.get(); }

 protected:
  bool chaos() const override { return true; }
  void UpdateFireFills() override;

 private:
  void ShowLives();

  engine::UIProgressBar* buttonPer = nullptr;
  engine::UIText* lifeTxt = nullptr;
  float _TempTime = 0.0f;
  float _FreshInterval = 1.0f;
  std::unique_ptr<SkillChooser> _skillChooser;
};
