#pragma once

#include <array>
#include <memory>

#include "engine/scene/behaviour.h"
#include "game/screens/gui_view_base.h"
#include "game/screens/ui_type.h"

namespace engine {
class JoystickKit;
class SceneObject;
class UIComponent;
class UIProgressBar;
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

  // The fire buttons' reload indicators, drawn over the fire stick and the missile stick (the
  // "FireButtons" component of the UI package, made on first use). The in-round screens set the
  // fills (0..1, the reload still to go) and the indicators' opacity.
  engine::UIComponent* attackImage = nullptr;
  engine::UIProgressBar* buttonPer = nullptr;
  engine::UIComponent* attackImage1 = nullptr;
  engine::UIProgressBar* buttonPer1 = nullptr;
  // Shows or hides the indicators (the second one only with `second`), placed over the sticks'
  // resting places. Nothing without a UI root.
  void ShowFireButtons(bool show, bool second);
  // Draws the three sticks (base ring and knob, brighter while pressed, dimmed while inactive)
  // where the joystick kit has them; the round's screens call it every frame while shown.
  void UpdateStickViews();

 private:
  std::shared_ptr<engine::UIComponent> fireButtons_;
  static std::array<std::unique_ptr<GUIViewBase>, kUITypeCount>& uiObjectDict();
};
