#pragma once

#include <array>
#include <memory>

#include "engine/scene/behaviour.h"
#include "game/screens/gui_view_base.h"
#include "game/screens/ui_type.h"

namespace engine {
class SceneObject;
}

// Owns the screens and holds the world's drawing layers. Screens are created on first show,
// registered under their type and reused for the rest of the process; the registry only grows.
class UIManager : public engine::Behaviour {
 public:
  // Creates the screen on first use, then runs its DoShow (nothing if already shown).
  static void ShowUI(UIType type);
  // Runs DoHide of an existing screen; a screen never shown is not created.
  static void HideUI(UIType type);
  // The registered screen, or null.
  static GUIViewBase* GetUI(UIType type);
  template <typename T>
  static T* GetUI(UIType type) {
    return dynamic_cast<T*>(GetUI(type));
  }

  // Test support: drops every registered screen.
  static void ResetRegistry();

  // Parent of the arena map.
  engine::SceneObject* bgLayer = nullptr;
  // Parent of the on-screen objects of entities.
  engine::SceneObject* objLayer = nullptr;
  // Holder of the joysticks, shown and hidden as a whole.
  engine::SceneObject* joySticCanvas = nullptr;

 private:
  static std::array<std::unique_ptr<GUIViewBase>, kUITypeCount>& uiObjectDict();
};
