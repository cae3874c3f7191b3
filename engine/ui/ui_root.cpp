/*
 * Maps screen pixels to UI pixels, finds the element under a pointer and follows each press from
 * down to up. In HandleEvent a down hit-tests, moves the focus and stores a Press; later moves and
 * the up find that Press by its pointer id. Presses hold weak pointers, so an element may be
 * destroyed between events. Typed text goes to the focused input, held as a raw pointer that
 * ForgetFocus must clear before the input dies. Time and drawing are handed on to the shared
 * ticker and the painter.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_list.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_text_input.h"
#include "engine/ui/ui_ticker.h"

namespace engine {

namespace {

// Compared with distances in UI pixels, after ScreenToUI, so the distance on screen grows with the
// content scale.
constexpr float kDragStartPixels = 10.0f;
// Lets the mouse share the press list with fingers, which use their own ids.
constexpr std::int64_t kMousePointer = -1;

UIRoot*& CurrentRoot() {
  static UIRoot* root = nullptr;
  return root;
}

// Depth-first search in reverse child order, since later children are drawn on top. A hidden,
// untouchable or disabled element hides its whole subtree from the search. The point is converted
// to local coordinates at each level.
UIElement* HitElement(const UIElement& e, Vector2 inParent) {
  if (!e.shown() || !e.touchable() || !e.enabled()) return nullptr;
  const Vector2 local = e.ParentToLocal(inParent);
  const bool inside = e.Contains(local);
  auto* self = const_cast<UIElement*>(&e);
  if (auto* c = self->AsComponent()) {
    // Without clipping, children may lie outside the component and are still tried.
    if (c->clipsChildren() && !inside) return nullptr;
    const auto& children = c->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (UIElement* hit = HitElement(**it, local)) return hit;
    }
    // A component that is not opaque lets the pointer through to whatever lies behind it, unless
    // one of its children was hit.
    return inside && c->opaque() ? self : nullptr;
  }
  return inside ? self : nullptr;
}

}  // namespace

UIRoot::UIRoot(int width, int height) {
  SetName("root");
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
  SetSize(screen_.x, screen_.y);
  CurrentRoot() = this;
}

UIRoot::~UIRoot() {
  // A newer root may have taken over already; it must stay current.
  if (CurrentRoot() == this) CurrentRoot() = nullptr;
}

UIRoot* UIRoot::Current() {
  return CurrentRoot();
}

void UIRoot::SetScreenSize(int width, int height) {
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  ApplyScreenSize();
}

void UIRoot::SetDesignSize(float width, float height, float minScale) {
  design_ = {std::max(width, 0.0f), std::max(height, 0.0f)};
  minScale_ = std::max(minScale, 0.0f);
  ApplyScreenSize();
}

void UIRoot::ApplyScreenSize() {
  contentScale_ = 1.0f;
  if (design_.x > 0.0f && design_.y > 0.0f) {
    // An 844 x 390 screen with a 1280 x 720 design fits at min(0.659, 0.542) = 0.542. With a
    // minScale of 0.65 the scale is 0.65 instead, and the root becomes about 1298 x 600.
    contentScale_ = std::max(std::min(screen_.x / design_.x, screen_.y / design_.y), minScale_);
  }
  SetSize(screen_.x / contentScale_, screen_.y / contentScale_);
}

void UIRoot::Update(float dt) {
  UITicker::Shared().Advance(dt);
}

void UIRoot::Draw(Renderer& renderer) const {
  PaintUI(renderer, *this);
}

UIElement* UIRoot::HitTest(Vector2 pixel) const {
  const Vector2 point = ScreenToUI(pixel);
  // Starts at the children, so the root itself is never a hit and bare screen counts as empty
  // stage.
  const auto& list = children();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (UIElement* hit = HitElement(**it, point)) return hit;
  }
  return nullptr;
}

UIElement* UIRoot::ClickTarget(UIElement* hit, UIElement** item) const {
  *item = nullptr;
  UIElement* below = nullptr;
  // `below` trails one step behind `e`, so at a list it is the list's direct child on the path, or
  // null when the list itself was hit.
  for (UIElement* e = hit; e && e != this; below = e, e = e->parent()) {
    if (e->TakesClicks()) {
      if (e->type() == UIElementType::List) *item = below;
      return e;
    }
  }
  return nullptr;
}

UIRoot::Press* UIRoot::FindPress(std::int64_t pointer) {
  for (Press& p : presses_) {
    if (p.pointer == pointer) return &p;
  }
  return nullptr;
}

UIPointerResult UIRoot::HandleEvent(const InputEvent& event) {
  if (inputObserver_) inputObserver_(event);
  UIPointerResult result;
  bool down = false;
  bool move = false;
  bool up = false;
  std::int64_t pointer = kMousePointer;
  switch (event.type) {
    case InputEventType::MouseDown:
    case InputEventType::MouseMove:
    case InputEventType::MouseUp:
      if (event.type != InputEventType::MouseMove && event.button != MouseButton::Left) {
        return result;
      }
      down = event.type == InputEventType::MouseDown;
      move = event.type == InputEventType::MouseMove;
      up = event.type == InputEventType::MouseUp;
      break;
    case InputEventType::FingerDown:
    case InputEventType::FingerMove:
    case InputEventType::FingerUp:
      pointer = event.finger;
      down = event.type == InputEventType::FingerDown;
      move = event.type == InputEventType::FingerMove;
      up = event.type == InputEventType::FingerUp;
      break;
    default:
      return result;
  }

  UIElement* hit = HitTest(event.position);
  result.hitUI = hit != nullptr;

  if (down) {
    // Drops a press whose release never arrived, so a pointer has at most one entry.
    std::erase_if(presses_, [pointer](const Press& p) { return p.pointer == pointer; });
    UITextInput* input = hit ? hit->AsTextInput() : nullptr;
    if (focus_ != input) SetFocus(input);
    if (!hit) {
      result.emptyStage = true;
      emptyStagePressed_ = true;
      if (stageHandler_) stageHandler_(event);
      return result;
    }
    UIElement* item = nullptr;
    UIElement* target = ClickTarget(hit, &item);
    Press press;
    press.pointer = pointer;
    if (target) press.target = target->weak_from_this();
    if (item) press.item = item->weak_from_this();
    // Searched apart from the click target: a press on a button inside a list can still drag that
    // list.
    for (UIElement* e = hit; e && e != this; e = e->parent()) {
      if (UIList* list = e->AsList()) {
        press.list = list->weak_from_this();
        break;
      }
    }
    press.start = press.last = ScreenToUI(event.position);
    presses_.push_back(std::move(press));
    result.target = target;
    return result;
  }

  Press* press = FindPress(pointer);
  if (!press) return result;

  if (move) {
    const Vector2 position = ScreenToUI(event.position);
    // Movement since the last event scrolls; movement since the start decides whether this is a
    // drag. In a column pressed at y 100, moving to 106 does nothing; moving on to 112 makes 12,
    // over the limit, and scrolls by the last 6.
    const Vector2 delta = position - press->last;
    press->last = position;
    auto list = std::static_pointer_cast<UIList>(press->list.lock());
    if (!list) return result;
    const bool column = list->layout() == UIListLayout::Column;
    const float along =
        column ? position.y - press->start.y : position.x - press->start.x;
    if (!press->dragging && std::fabs(along) > kDragStartPixels) {
      press->dragging = true;
      press->target.reset();  // a drag is no click
    }
    if (press->dragging)
      list->SetScrollPosition(list->scrollPosition() - (column ? delta.y : delta.x));
    return result;
  }

  if (up) {
    // Locked before the erase, which invalidates `press`; the shared pointers also keep both
    // elements alive while the click handlers run.
    std::shared_ptr<UIElement> target = press->target.lock();
    std::shared_ptr<UIElement> item = press->item.lock();
    std::erase_if(presses_, [pointer](const Press& p) { return p.pointer == pointer; });
    if (!target) return result;
    UIElement* releasedItem = nullptr;
    // The release is resolved afresh and must lead to the same target as the press; sliding off a
    // button cancels its click.
    if (ClickTarget(hit, &releasedItem) != target.get()) return result;
    if (!target->enabled()) return result;
    result.clicked = true;
    result.target = target.get();
    if (UIList* list = target->AsList()) {
      // For a list, press and release must also be on the same item, and clicks in the gaps
      // between items do nothing.
      if (item && item.get() == releasedItem && item->AsComponent()) {
        list->ItemClicked(*item->AsComponent());
      }
    } else {
      target->Click();
    }
  }
  return result;
}

void UIRoot::SetFocus(UITextInput* input) {
  if (focus_ == input) return;
  UITextInput* old = focus_;
  // Set before either notification, so handlers that ask for the focus already see the new holder.
  focus_ = input;
  if (old) old->NotifyFocus(false);
  if (input) {
    input->SetCaretPosition(input->length());
    input->NotifyFocus(true);
  }
}

void UIRoot::InputText(std::string_view utf8) {
  if (focus_) focus_->Insert(utf8);
}

void UIRoot::InputBackspace() {
  if (focus_) focus_->Backspace();
}

}  // namespace engine
