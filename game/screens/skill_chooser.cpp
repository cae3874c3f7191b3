/*
 * Offers three skills as icon buttons and applies the pressed one to the player's tank. SetData
 * writes the icons and labels, DoShow and DoHide switch alpha and touch together, and OnClick
 * turns the pressed button's icon URL back into a skill. The URL on the button therefore is the
 * stored choice, and the table behind UrlOf and SkillOf must map both ways.
 */
#include "game/screens/skill_chooser.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/battle/logic_base.h"
#include "game/entity/game_entity.h"
#include "game/profile/user_data.h"
#include "game/screens/round_screen.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

namespace {

// The position in this table is the numeric value of the SkillData entry: UrlOf casts the skill to
// an index and SkillOf casts the index back. Reordering either side alone would apply a different
// skill than the icon shows, and two equal URLs would both give the first entry.
constexpr const char* kSkillUrls[] = {
    "ui://caozuo/jn0005",  // ATK
    "ui://caozuo/jn0003",  // HP
    "ui://caozuo/jn0001",  // ATKSPD
    "ui://caozuo/jn0004",  // ATKRANGE
    "ui://caozuo/jn0002",  // SPEED
    "ui://caozuo/jn0006",  // CRIT
};

}  // namespace

// Keeps raw pointers to the component and its loaders, so these must outlive the chooser. With a
// null component the button pointers stay null, and the other methods check for that.
SkillChooser::SkillChooser(Services* services, engine::UIComponent* component)
    : _services(services), _comp(component) {
  if (_comp == nullptr) return;
  engine::UIComponent& row = round_screen::Comp(*_comp, "n0");
  engine::UILoader** buttons[] = {&skillButton1, &skillButton2, &skillButton3};
  for (int k = 0; k < 3; ++k) {
    engine::UIElement* child = row.GetChildAt(k);
    *buttons[k] = child != nullptr ? child->AsLoader() : nullptr;
    if (*buttons[k] == nullptr) {
      round_screen::Loader(row, "skillButton" + std::to_string(k + 1));  // raises the error
    }
    (*buttons[k])->AddClickHandler([this, k](engine::UIElement&) { OnClick(k); });
  }
  // The same state DoHide leaves behind: transparent and not touchable until DoShow reverses both.
  _comp->SetAlpha(0.0f);
  SetButtonsTouchable(false);
}

std::string SkillChooser::UrlOf(SkillData skill) {
  const int i = static_cast<int>(skill);
  return i >= 0 && i < 6 ? kSkillUrls[i] : "";
}

SkillData SkillChooser::SkillOf(const std::string& url) {
  for (int i = 0; i < 6; ++i) {
    if (url == kSkillUrls[i]) return static_cast<SkillData>(i);
  }
  return SkillData::HP;
}

const char* SkillChooser::LabelOf(SkillData skill) {
  switch (skill) {
    case SkillData::ATK:
      return "Attack";
    case SkillData::HP:
      return "Health";
    case SkillData::ATKSPD:
      return "Fire rate";
    case SkillData::ATKRANGE:
      return "Range";
    case SkillData::SPEED:
      return "Speed";
    case SkillData::CRIT:
      return "Critical";
  }
  return "";
}

engine::UILoader* SkillChooser::button(int k) const {
  switch (k) {
    case 0:
      return skillButton1;
    case 1:
      return skillButton2;
    case 2:
      return skillButton3;
    default:
      return nullptr;
  }
}

void SkillChooser::SetButtonsTouchable(bool touchable) {
  for (int k = 0; k < 3; ++k) {
    if (engine::UILoader* b = button(k)) b->SetTouchable(touchable);
  }
}

void SkillChooser::SetData(SkillData s1, SkillData s2, SkillData s3) {
  sk1 = s1;
  sk2 = s2;
  sk3 = s3;
  const SkillData skills[] = {s1, s2, s3};
  for (int k = 0; k < 3; ++k) {
    // OnClick reads this URL back to learn the skill, so it has to be set even when the layout has
    // no labels.
    if (engine::UILoader* b = button(k)) b->SetUrl(UrlOf(skills[k]));
    // The labels under the buttons name the skills (a layout may leave them out).
    if (_comp == nullptr) continue;
    engine::UIElement* label = _comp->GetChild("label" + std::to_string(k + 1));
    if (label != nullptr && label->AsText() != nullptr) label->AsText()->SetText(LabelOf(skills[k]));
  }
}

void SkillChooser::DoShow() {
  _isShow = true;
  if (_comp == nullptr) return;
  _comp->SetAlpha(1.0f);
  SetButtonsTouchable(true);
  if (engine::UITransition* t = _comp->GetTransition("t0")) t->Play();
}

void SkillChooser::DoHide() {
  _isShow = false;
  if (_comp == nullptr) return;
  // Stopped before the alpha is set, so a running opening transition cannot overwrite the hidden
  // state.
  if (engine::UITransition* t = _comp->GetTransition("t0"); t != nullptr && t->playing()) {
    t->Stop(true, false);
  }
  _comp->SetAlpha(0.0f);
  SetButtonsTouchable(false);
}

void SkillChooser::OnClick(int k) {
  // Hides before the checks below, so the chooser closes even when the choice cannot be applied.
  // DoHide leaves the button's URL alone, so it can still be read afterwards.
  DoHide();
  GameEntity* player = round_screen::Player(_services);
  // A choice made after the tank was destroyed is lost: the offer already left the queue.
  if (player == nullptr || player->hasDestroyed() || !player->hasVehiclePlayingData()) return;
  TempTankData* record = player->vehiclePlayingData()->value;
  if (record == nullptr || _services == nullptr || _services->config == nullptr) return;
  engine::UILoader* b = button(k);
  const SkillData skill = SkillOf(b != nullptr ? b->url() : std::string());
  // Applied to the tank's record before the vehicle UI update and the level-up effect are
  // requested.
  UserData::GetInstance().AddSkillProperity(skill, *record, *_services->config);
  GameTrace::Skill(player, skill);
  player->ReplaceUpdateVehicleUI(false);
  LogicBase::CreateBufferEffectEntity(_services->contexts, player, BufferType::LEVELUP);
  SetButtonsTouchable(false);
}
