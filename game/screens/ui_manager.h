#pragma once

#include <array>
#include <memory>

#include "engine/scene/behaviour.h"
#include "game/screens/gui_view_base.h"
#include "game/screens/ui_type.h"

namespace engine {
class JoystickKit;
class SceneObject;
class VirtualJoystick;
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

  // The on-screen sticks: driving, aiming and firing, and the missile call (whose key
  // simulation and both axes stay off). Set by AttachSticks; null until then.
  engine::VirtualJoystick* joystic = nullptr;
  engine::VirtualJoystick* fireJoyStic = nullptr;
  engine::VirtualJoystick* fireJoyStic1 = nullptr;
  engine::JoystickKit* joystickKit = nullptr;

  // Takes the kit's three sticks (the kit must outlive the manager), turns key simulation off on
  // both fire sticks and both axes of the missile stick, and hides the sticks.
  void AttachSticks(engine::JoystickKit& kit);
  // Resets the input manager's stick states, then shows or hides the sticks. Enabling activates
  // the driving and fire sticks and both fire-stick axes; disabling deactivates all three
  // (dropping any touch without events). The missile stick is switched by the round's screen.
  void SetJoySticEnabled(bool enable);

 private:
  static std::array<std::unique_ptr<GUIViewBase>, kUITypeCount>& uiObjectDict();
};
