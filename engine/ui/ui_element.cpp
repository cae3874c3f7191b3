/*
 * Implements the state and geometry shared by all UI elements: size, visibility, click handlers
 * and the mapping of points between frames. A resize first lets a component move its children and
 * then calls the element's own hook. Points travel between an element and the root one parent at a
 * time, through a pair of inverse mappings built on pivot, scale and position.
 */
#include "engine/ui/ui_element.h"

#include <algorithm>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text_input.h"

namespace engine {

UIElement::UIElement(UIElementType type) : type_(type) {
  if (type == UIElementType::Image || type == UIElementType::Text) touchable_ = false;
}

UIElement::~UIElement() = default;

void UIElement::SetSize(float width, float height) {
  const Vector2 wanted{std::max(0.0f, width), std::max(0.0f, height)};
  // An unchanged size stops here, so neither the children nor OnSizeChanged see a resize that did
  // nothing.
  if (wanted == size_) return;
  const Vector2 old = size_;
  size_ = wanted;
  // size_ is already the new one at this point, so children that ask their parent for its size get
  // the current value.
  if (UIComponent* c = AsComponent()) c->FollowResize(old, wanted);
  OnSizeChanged();
}

void UIElement::SetPivot(float px, float py, bool asAnchor) {
  pivot_ = {px, py};
  pivotAsAnchor_ = asAnchor;
}

void UIElement::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

bool UIElement::shown() const {
  if (!visible_) return false;
  if (!gearController_) return true;
  const int page = gearController_->selectedIndex();
  // A gear with an empty page list hides the element on every page.
  return std::find(gearPages_.begin(), gearPages_.end(), page) != gearPages_.end();
}

bool UIElement::onScreen() const {
  const UIElement* e = this;
  // The loop stops at the topmost element without testing its own shown(); that element only has
  // to be a UIRoot, so a detached tree is never on screen.
  for (; e->parent_; e = e->parent_) {
    if (!e->shown()) return false;
  }
  return dynamic_cast<const UIRoot*>(e) != nullptr;
}

void UIElement::SetPageGear(std::shared_ptr<UIController> controller, std::vector<int> pages) {
  gearController_ = std::move(controller);
  gearPages_ = std::move(pages);
}

int UIElement::AddClickHandler(ClickHandler handler) {
  // Ids count up and are not reused, so removing by an old id cannot hit a newer handler.
  const int id = nextHandlerId_++;
  clickHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void UIElement::RemoveClickHandler(int id) {
  std::erase_if(clickHandlers_, [id](const auto& h) { return h.first == id; });
}

void UIElement::Click() {
  if (!enabled_) return;
  // Keep the element alive and the handlers stable while they run: a handler may hide the
  // screen, remove the element or add handlers.
  std::shared_ptr<UIElement> keep = weak_from_this().lock();
  // Since the copy is what runs, a handler removed by an earlier one during this click is still
  // called.
  auto handlers = clickHandlers_;
  for (auto& [id, handler] : handlers) handler(*this);
}

// Scales the point about the pivot, then adds the origin. With size 100x50, pivot (0.5, 0.5),
// scale 2 and position (10, 20), local (0, 0) maps to (-40, -5); with the pivot as anchor the
// origin moves back by (50, 25) and the result is (-90, -30).
Vector2 UIElement::LocalToParent(Vector2 local) const {
  const Vector2 pivotPx{pivot_.x * size_.x, pivot_.y * size_.y};
  const Vector2 origin = pivotAsAnchor_ ? position_ - pivotPx : position_;
  const Vector2 fromPivot = local - pivotPx;
  return origin + pivotPx + Vector2{fromPivot.x * scale_.x, fromPivot.y * scale_.y};
}

Vector2 UIElement::ParentToLocal(Vector2 inParent) const {
  const Vector2 pivotPx{pivot_.x * size_.x, pivot_.y * size_.y};
  const Vector2 origin = pivotAsAnchor_ ? position_ - pivotPx : position_;
  const Vector2 fromPivot = inParent - origin - pivotPx;
  const float sx = scale_.x == 0.0f ? 1e-6f : scale_.x;
  const float sy = scale_.y == 0.0f ? 1e-6f : scale_.y;
  return pivotPx + Vector2{fromPivot.x / sx, fromPivot.y / sy};
}

Vector2 UIElement::LocalToRoot(Vector2 local) const {
  Vector2 p = local;
  // The topmost element's own position and scale are not applied, because its local frame is the
  // root frame.
  for (const UIElement* e = this; e && e->parent_; e = e->parent_) p = e->LocalToParent(p);
  return p;
}

Vector2 UIElement::RootToLocal(Vector2 inRoot) const {
  if (!parent_) return inRoot;
  // The parent's mapping must come first: the recursion undoes the outermost transform before the
  // inner ones.
  return ParentToLocal(parent_->RootToLocal(inRoot));
}

bool UIElement::Contains(Vector2 local) const {
  // The right and bottom edges are excluded, so two elements side by side never both contain a
  // point on their shared edge.
  return local.x >= 0.0f && local.y >= 0.0f && local.x < size_.x && local.y < size_.y;
}

void UIElement::MakeFullScreen() {
  if (UIRoot* root = UIRoot::Current()) {
    SetSize(root->width(), root->height());
    SetRelation(UIRelation::Stretch, UIRelation::Stretch);
  }
}

void UIElement::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(*this);
}

int UIElement::childIndex() const {
  return parent_ ? parent_->GetChildIndex(*this) : -1;
}

UIComponent* UIElement::AsComponent() {
  // The cast follows the class, not type_, so buttons and lists also count as components.
  return dynamic_cast<UIComponent*>(this);
}
const UIComponent* UIElement::AsComponent() const {
  return dynamic_cast<const UIComponent*>(this);
}
UIButton* UIElement::AsButton() {
  return dynamic_cast<UIButton*>(this);
}
UIText* UIElement::AsText() {
  return dynamic_cast<UIText*>(this);
}
UITextInput* UIElement::AsTextInput() {
  return dynamic_cast<UITextInput*>(this);
}
UILoader* UIElement::AsLoader() {
  return dynamic_cast<UILoader*>(this);
}
UIList* UIElement::AsList() {
  return dynamic_cast<UIList*>(this);
}
UIProgressBar* UIElement::AsProgressBar() {
  return dynamic_cast<UIProgressBar*>(this);
}
UIGraph* UIElement::AsGraph() {
  return dynamic_cast<UIGraph*>(this);
}
UIImage* UIElement::AsImage() {
  return dynamic_cast<UIImage*>(this);
}

}  // namespace engine
