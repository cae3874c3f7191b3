#include "game/screens/ui_manager.h"

#include "engine/input/joystick_kit.h"
#include "engine/scene/scene_object.h"
#include "game/input/controler_manager.h"

std::array<std::unique_ptr<GUIViewBase>, kUITypeCount>& UIManager::uiObjectDict() {
  static std::array<std::unique_ptr<GUIViewBase>, kUITypeCount> registry;
  return registry;
}

void UIManager::ShowUI(UIType type) {
  auto& slot = uiObjectDict()[static_cast<std::size_t>(type)];
  if (!slot) slot = UITypeInfoOf(type).create();
  slot->DoShow();
}

void UIManager::HideUI(UIType type) {
  auto& slot = uiObjectDict()[static_cast<std::size_t>(type)];
  if (slot) slot->DoHide();
}

GUIViewBase* UIManager::GetUI(UIType type) {
  return uiObjectDict()[static_cast<std::size_t>(type)].get();
}

void UIManager::ResetRegistry() {
  for (auto& slot : uiObjectDict()) slot.reset();
}

void UIManager::AttachSticks(engine::JoystickKit& kit) {
  joystickKit = &kit;
  joystic = &kit.direction();
  fireJoyStic = &kit.fire();
  fireJoyStic1 = &kit.missile();
  fireJoyStic->SetKeySimulation(false);
  fireJoyStic1->SetKeySimulation(false);
  fireJoyStic1->SetAxisX(false);
  fireJoyStic1->SetAxisY(false);
  SetJoySticEnabled(false);
}

void UIManager::SetJoySticEnabled(bool enable) {
  ControlerManager::GetInstance().ResetJoyStates();
  if (joySticCanvas != nullptr) joySticCanvas->SetActive(enable);
  if (joystickKit != nullptr) joystickKit->SetVisible(enable);
  if (enable) {
    if (joystic != nullptr) joystic->Activate();
    if (fireJoyStic != nullptr) {
      fireJoyStic->Activate();
      fireJoyStic->SetAxisX(true);
      fireJoyStic->SetAxisY(true);
    }
  } else {
    for (engine::VirtualJoystick* stick : {joystic, fireJoyStic, fireJoyStic1}) {
      if (stick != nullptr) stick->Deactivate();
    }
  }
}
