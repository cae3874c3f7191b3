#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
class UIElement;
class UILoader;
class UIText;
}  // namespace engine
class Services;

// The level-up screen ("jiesuan_levelup_new"), shown by the result screen when the profile level
// rose in the round: it grants the new level's reward, says what it opens, and offers a
// follow-up action (play, upgrade, shell shop, tasks, home) on its button "n28".
class LevelUpView : public GUIViewBase {
 public:
  // The result screen's coin or diamond flight, run when the opening animation ends:
  // (rewardID 0 coins / else diamonds, the element the flight starts from). Installed by the
  // result screen; nothing flies without it.
  static std::function<void(int rewardID, engine::UIElement& from)> onRewardShown;

  LevelUpView() { Init(); }
  ~LevelUpView() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;
  // Grants the reward of the profile's (new) PlayerLevel; `preLv` is the level before the round.
  void SetData(int preLv);
  void SetHomeButton(const std::string& type);
  // The follow-up button's press.
  void OnHomeClick();

  int rewardID() const { return rewardID_; }
  const std::string& homeType() const { return homeType_; }
  engine::UIComponent* component() const { return comp.get(); }

 private:
  void OnAniComplete();
  void UpgradePreset();

  Services* _services = nullptr;
  std::shared_ptr<engine::UIComponent> comp;
  engine::UIElement* equipButton = nullptr;
  engine::UIText* preTxt = nullptr;
  engine::UIText* nowTxt = nullptr;
  engine::UIText* infoTxt = nullptr;
  engine::UILoader* avartarLoader = nullptr;   // the avatar
  engine::UILoader* avartarLoader1 = nullptr;  // the reward picture
  engine::UIComponent* homeButton = nullptr;
  int rewardID_ = -1;
  std::string homeType_;
};
