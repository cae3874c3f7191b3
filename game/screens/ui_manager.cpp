/*
 * Keeps one instance of each screen and controls the joysticks together with the indicators drawn
 * over them. Screens are reached through static calls on a shared registry, while the sticks and
 * indicators belong to a manager instance. AttachSticks has to run before the indicators can
 * appear, and ShowFireButtons builds the component that UpdateStickViews later moves.
 */
#include "game/screens/ui_manager.h"

#include "engine/input/joystick_kit.h"
#include "engine/input/virtual_joystick.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/scene/scene_object.h"
#include "game/input/controler_manager.h"
#include "game/screens/round_screen.h"

// A local static is built on first call, so the registry is ready however early a screen is asked
// for. The slots are indexed by the UIType value.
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
  // Runs last because it needs the pointers set above; the sticks stay off until a caller enables
  // them.
  SetJoySticEnabled(false);
}

void UIManager::SetJoySticEnabled(bool enable) {
  // States are cleared in both directions, so input held before the switch does not carry over.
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

void UIManager::ShowFireButtons(bool show, bool second) {
  engine::UIRoot* root = engine::UIRoot::Current();
  if (root == nullptr) return;
  if (!fireButtons_) {
    // A request to hide does not build the component when it was never shown.
    if (!show) return;
    fireButtons_ = round_screen::CreateFullScreen("FireButtons");
    if (!fireButtons_) return;
    attackImage = &round_screen::Comp(*fireButtons_, "attackImage");
    buttonPer = &round_screen::Bar(*fireButtons_, "attackImage.buttonPer");
    attackImage1 = &round_screen::Comp(*fireButtons_, "attackImage1");
    buttonPer1 = &round_screen::Bar(*fireButtons_, "attackImage1.buttonPer1");
  }
  // Without sticks there is nothing to mark.
  fireButtons_->SetVisible(show && fireJoyStic != nullptr);
  if (!fireButtons_->visible()) return;
  // The indicators sit on the sticks' resting places, which follow the screen size.
  fireButtons_->SetTouchable(false);
  round_screen::BringToTop(*fireButtons_);
  auto place = [root](engine::UIComponent& image, const engine::VirtualJoystick* stick) {
    if (stick == nullptr || image.width() <= 0.0f) return;
    image.SetPosition(root->ScreenToUI(stick->restCentre()));
    // Scales the image to the stick's diameter, converted from screen to UI pixels. A radius of
    // 100 at a content scale of 2 is 100 UI pixels across, so an image 50 wide gets a scale of 2.
    const float k = 2.0f * stick->radius() / root->contentScale() / image.width();
    image.SetScale(k, k);
  };
  place(*attackImage, fireJoyStic);
  place(*attackImage1, fireJoyStic1);
  attackImage1->SetVisible(second);
  // Places the rings and knobs at once, so they do not show at old positions until the next
  // frame's update.
  UpdateStickViews();
}

void UIManager::UpdateStickViews() {
  engine::UIRoot* root = engine::UIRoot::Current();
  if (root == nullptr || !fireButtons_ || joystickKit == nullptr) return;
  const bool shown = fireButtons_->visible();
  const auto views = joystickKit->views();
  for (std::size_t i = 0; i < views.size(); ++i) {
    const engine::JoystickView& v = views[i];
    engine::UIElement* base = fireButtons_->GetChild("stickBase" + std::to_string(i));
    engine::UIElement* knob = fireButtons_->GetChild("stickKnob" + std::to_string(i));
    // The index ties a view to its children: view 0 uses "stickBase0" and "stickKnob0". A layout
    // without such a pair simply skips that stick.
    if (base == nullptr || knob == nullptr) continue;
    // A stick the round has switched off (the missile call in the classic mode) is not drawn.
    const bool visible = shown && v.visible && v.active;
    base->SetVisible(visible);
    knob->SetVisible(visible);
    if (!visible) continue;
    const float alpha = v.pressed ? 0.85f : 0.5f;
    const float radius = v.radius / root->contentScale();  // UI pixels
    base->SetPosition(root->ScreenToUI(v.baseCentre));
    // The base spans the full diameter: a radius of 60 UI pixels and a width of 240 give a scale
    // of 0.5. The knob spans 0.8 of the radius, here 48 pixels.
    base->SetScale(2.0f * radius / base->width(), 2.0f * radius / base->width());
    base->SetAlpha(alpha);
    knob->SetPosition(root->ScreenToUI(v.knob));
    knob->SetScale(0.8f * radius / knob->width(), 0.8f * radius / knob->width());
    knob->SetAlpha(alpha);
  }
}
