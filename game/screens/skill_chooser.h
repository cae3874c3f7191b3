#pragma once

#include <string>

#include "game/profile/skill_data.h"

class Services;
namespace engine {
class UIComponent;
class UILoader;
}  // namespace engine

// The chaos HUD's choice of one skill out of three. The three buttons are the loaders
// "skillButton1".."skillButton3", children 0, 1, 2 of the chooser's child "n0"; each shows its
// skill's icon, and a press applies that skill to the player's tank.
class SkillChooser {
 public:
  // `component` is the chooser ("n144" of the chaos HUD); null makes a chooser without buttons.
  SkillChooser(Services* services, engine::UIComponent* component);

  void SetData(SkillData sk1, SkillData sk2, SkillData sk3);
  void DoShow();
  void DoHide();
  bool IsShow() const { return _isShow; }

  // Presses button k (0..2) as the player would.
  void OnClick(int k);

  // The icon URL of a skill ("" for a value outside the six), and back (an unknown URL gives HP).
  static std::string UrlOf(SkillData skill);
  // What a skill raises, in a word for the label under its button ("Speed").
  static const char* LabelOf(SkillData skill);
  static SkillData SkillOf(const std::string& url);

  engine::UILoader* button(int k) const;

 private:
  void SetButtonsTouchable(bool touchable);

  Services* _services = nullptr;
  engine::UIComponent* _comp = nullptr;
  SkillData sk1 = SkillData::ATK;
  SkillData sk2 = SkillData::ATK;
  SkillData sk3 = SkillData::ATK;
  engine::UILoader* skillButton1 = nullptr;
  engine::UILoader* skillButton2 = nullptr;
  engine::UILoader* skillButton3 = nullptr;
  bool _isShow = false;
};
