#include "game/screens/ui_manager.h"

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
