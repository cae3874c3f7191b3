#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {
class UIElement;
class UIRoot;
}  // namespace engine

// One thing a player presses when it appears: a button below a screen component, both by
// element name. `buttons` are alternatives (paths below the screen, "n144.n0.skillButton1"); when
// several can be pressed, `pick` chooses one of them (the first when unset).
struct ScreenPress {
  std::string screen;
  std::vector<std::string> buttons;
  std::function<std::size_t(const std::vector<engine::UIElement*>&)> pick;
};

// Presses screen buttons the way a player does: only a button that is on screen, visible
// (opacity above a tenth) and the topmost touchable element at its centre, and only after it has
// been pressable for a moment (the reaction time); a button still up after its press waits a
// second more before it is pressed again. A press is a pointer press and release at the
// button's centre, handed to the UI root like any other pointer input. While a full-screen
// advertisement is up nothing under it can be touched, so nothing is pressed, and every button
// waits its reaction time again once the advertisement has gone.
//
// Rules are tried in the order added, one press per frame at most. Screens are found anywhere in
// the root's tree (outside hidden parts) by their component name.
class ScreenPresser {
 public:
  // `reaction`: seconds a button must stay pressable before it is pressed.
  explicit ScreenPresser(engine::UIRoot& root, float reaction = 0.6f);

  void Add(ScreenPress press);
  const std::vector<ScreenPress>& presses() const { return presses_; }

  // Once per frame. Returns "<screen>/<button>" of what was pressed, or an empty text (valid
  // until the next Tick). Allocates nothing in a frame without a press.
  const std::string& Tick(float dt);

  // True when `element` can be pressed now; `screenPos` is then its centre in screen pixels.
  static bool Pressable(const engine::UIRoot& root, const engine::UIElement& element,
                        engine::Vector2& screenPos);
  // The first shown element named `name` in the root's tree (depth first), or null.
  static engine::UIElement* FindScreen(const engine::UIRoot& root, const std::string& name);

 private:
  engine::UIRoot& root_;
  float reaction_;
  std::vector<ScreenPress> presses_;
  std::vector<float> seen_;  // per rule: seconds something of it has been pressable
  // Scratch of Tick, kept to reuse their storage.
  std::vector<engine::UIElement*> ready_;
  std::vector<engine::Vector2> at_;
  std::string pressed_;
};
