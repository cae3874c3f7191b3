/*
 * Goes through the rules once per frame, collects the buttons of each that can be pressed, and
 * clicks one when its rule has waited long enough. The waiting times in `seen_` run parallel to
 * `presses_`, so both must grow together. A click is sent through the UI root, which also decides
 * by hit test whether a button is covered.
 */
#include "app/bot/screen_presser.h"

#include <algorithm>

#include "engine/adsim/ad_sim.h"
#include "engine/input/input_event.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_root.h"

namespace {

// Seconds a rule waits, beyond its reaction time, before pressing again what is still up.
constexpr float kRepeatPause = 1.0f;

// Opacity multiplies up the parents: 0.5 inside a parent of 0.2 gives 0.1, too faint to press.
float EffectiveAlpha(const engine::UIElement& e) {
  float a = 1.0f;
  for (const engine::UIElement* p = &e; p != nullptr; p = p->parent()) a *= p->alpha();
  return a;
}

// The hit may be a part inside the button, so its parents are searched too; a null hit gives
// false.
bool IsWithin(const engine::UIElement* hit, const engine::UIElement& element) {
  for (; hit != nullptr; hit = hit->parent()) {
    if (hit == &element) return true;
  }
  return false;
}

}  // namespace

ScreenPresser::ScreenPresser(engine::UIRoot& root, float reaction)
    : root_(root), reaction_(reaction) {}

void ScreenPresser::Add(ScreenPress press) {
  presses_.push_back(std::move(press));
  seen_.push_back(0.0f);
}

engine::UIElement* ScreenPresser::FindScreen(const engine::UIRoot& root, const std::string& name) {
  return root.FindDescendant(name, true);
}

bool ScreenPresser::Pressable(const engine::UIRoot& root, const engine::UIElement& element,
                              engine::Vector2& screenPos) {
  if (!element.onScreen() || EffectiveAlpha(element) <= 0.1f) return false;
  const engine::Vector2 centre = element.LocalToRoot(element.size() * 0.5f);
  // HitTest is asked in screen pixels, so the centre goes from the element to the root and then to
  // the screen.
  screenPos = root.UIToScreen(centre);
  return IsWithin(root.HitTest(screenPos), element);
}

const std::string& ScreenPresser::Tick(float dt) {
  pressed_.clear();
  // The advertisement covers every screen, and takes every touch, until it closes.
  if (engine::adsim::AdSim::Shared().overlay().active()) {
    std::fill(seen_.begin(), seen_.end(), 0.0f);
    return pressed_;
  }
  for (std::size_t i = 0; i < presses_.size(); ++i) {
    const ScreenPress& rule = presses_[i];
    ready_.clear();
    at_.clear();
    if (engine::UIElement* screen = FindScreen(root_, rule.screen)) {
      const engine::UIComponent* holder = screen->AsComponent();
      for (const std::string& path : rule.buttons) {
        engine::UIElement* button = holder != nullptr ? holder->GetChildByPath(path) : nullptr;
        engine::Vector2 pos;
        if (button != nullptr && Pressable(root_, *button, pos)) {
          ready_.push_back(button);
          at_.push_back(pos);
        }
      }
    }
    if (ready_.empty()) {
      seen_[i] = 0.0f;
      continue;
    }
    // The time belongs to the rule, not to one button, and goes on counting for later rules even
    // when an earlier one has pressed this frame.
    seen_[i] += dt;
    if (!pressed_.empty() || seen_[i] < reaction_) continue;
    std::size_t choice = rule.pick ? rule.pick(ready_) : 0;
    // A pick outside the list falls back to the first ready button.
    if (choice >= ready_.size()) choice = 0;
    // Named before the click: its handler may take the button away.
    pressed_ = rule.screen + "/" + ready_[choice]->name();
    root_.HandleEvent(engine::InputEvent::Mouse(engine::InputEventType::MouseDown, at_[choice]));
    root_.HandleEvent(engine::InputEvent::Mouse(engine::InputEventType::MouseUp, at_[choice]));
    // With a reaction time of 0.6 the count climbs from -1 to 0.6, so the next press comes about
    // 1.6 seconds later, or sooner if the buttons vanish meanwhile and reset it to 0.
    seen_[i] = -kRepeatPause;  // a button still up after a press is not mashed
  }
  return pressed_;
}
