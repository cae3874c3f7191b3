#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Renderer;
class UIList;
class UITextInput;

// What one pointer event did.
struct UIPointerResult {
  bool hitUI = false;       // the pointer is over a touchable element
  bool emptyStage = false;  // a press that hit no element: the game may take it (the sticks)
  bool clicked = false;     // a release completed a click
  // The element that takes (or took) the click, if any; valid until the tree next changes (a
  // click handler may already have dropped it).
  UIElement* target = nullptr;
};

// The top of the UI tree: the screen, in pixels (origin top left, y down). Screens add their
// components to it; it draws them in child order after the world, advances the UI's animations,
// and turns pointer events into clicks.
//
// A click is a press and a release of one pointer on the same click target: the nearest element,
// from the topmost touchable element under the pointer up through its parents, that takes clicks
// (a button, an element with click handlers, a list with an item handler). A press that moves
// more than a few pixels over a list scrolls the list and cancels its click. A press on nothing
// is an empty-stage press.
//
// One root is current at a time (the latest made, until it is destroyed); MakeFullScreen and
// text focus use it.
class UIRoot : public UIComponent {
 public:
  using StageHandler = std::function<void(const InputEvent& press)>;

  UIRoot(int width, int height);
  ~UIRoot() override;

  static UIRoot* Current();

  // Resizes the root (a window was resized). Children follow by their relations; full-screen
  // components stretch with it.
  void SetScreenSize(int width, int height);

  // Screens laid out for a design size (1280 x 720) are scaled to fit the screen: the content
  // scale is the smaller of screen / design per axis, and the root's own size (in UI pixels)
  // becomes screen / scale, so the design fits one axis and the other gains room. Without a
  // design size (the default, or 0 x 0) one UI pixel is one screen pixel.
  // `minScale` keeps text readable on small screens (a phone's 844 x 390): the scale does not go
  // below it, and the root's UI size shrinks below the design size instead, which relations
  // absorb.
  void SetDesignSize(float width, float height, float minScale = 0.0f);
  // Screen pixels per UI pixel.
  float contentScale() const { return contentScale_; }
  Vector2 ScreenToUI(Vector2 pixel) const { return pixel / contentScale_; }
  Vector2 UIToScreen(Vector2 ui) const { return ui * contentScale_; }

  // Advances transitions, progress bar tweens and list scrolls by `dt` seconds.
  void Update(float dt);
  // Draws every shown element, in child order, in screen pixels.
  void Draw(Renderer& renderer) const;

  // The topmost touchable, shown and enabled element under a screen point (screen pixels), or
  // null.
  UIElement* HitTest(Vector2 pixel) const;
  // Mouse (left button) and finger events; key events are ignored.
  UIPointerResult HandleEvent(const InputEvent& event);
  // Hears every event handed to HandleEvent, before it is handled (a recorder of screen input).
  void SetInputObserver(std::function<void(const InputEvent&)> observer) {
    inputObserver_ = std::move(observer);
  }

  // Called on every empty-stage press. The flag stays up until cleared.
  void SetEmptyStageHandler(StageHandler handler) { stageHandler_ = std::move(handler); }
  bool emptyStagePressed() const { return emptyStagePressed_; }
  void ClearEmptyStagePress() { emptyStagePressed_ = false; }

  // The text input taking typing, or null. Focus moves with presses: onto a pressed input, off
  // it on any other press.
  UITextInput* focus() const { return focus_; }
  void SetFocus(UITextInput* input);
  // Drops the focus without notifying (the input is going away).
  void ForgetFocus() { focus_ = nullptr; }
  // Typing for the focused input (from the window's text events or a bot).
  void InputText(std::string_view utf8);
  void InputBackspace();

 private:
  struct Press {
    std::int64_t pointer = 0;
    std::weak_ptr<UIElement> target;  // click target at the press
    std::weak_ptr<UIElement> item;    // the list item pressed, when the target is a list
    std::weak_ptr<UIElement> list;    // the list the press may drag
    Vector2 start;
    Vector2 last;
    bool dragging = false;
  };

  // The click target for a hit element and, when that is a list, the item on the way.
  UIElement* ClickTarget(UIElement* hit, UIElement** item) const;
  Press* FindPress(std::int64_t pointer);

  void ApplyScreenSize();

  std::vector<Press> presses_;
  Vector2 screen_{};
  Vector2 design_{};
  float minScale_ = 0.0f;
  float contentScale_ = 1.0f;
  StageHandler stageHandler_;
  std::function<void(const InputEvent&)> inputObserver_;
  bool emptyStagePressed_ = false;
  UITextInput* focus_ = nullptr;
};

}  // namespace engine
