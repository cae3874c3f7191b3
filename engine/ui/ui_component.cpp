/*
 * Owns a list of child elements and keeps each child's parent pointer in step with its membership
 * in that list. Insertion detaches a child from its old parent first, so an element sits in one
 * list at a time. A size change arrives from UIElement::SetSize and is spread to the children by
 * their relations, going deeper wherever a child is itself a component. Lookups scan linearly and
 * return the first match, so duplicate names hide later ones.
 */
#include "engine/ui/ui_component.h"

#include <algorithm>

#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_transition.h"

namespace engine {

UIComponent::UIComponent() : UIComponent(UIElementType::Component) {}

UIComponent::UIComponent(UIElementType type) : UIElement(type) {}

UIComponent::~UIComponent() {
  // Transitions point at children; stop them before the children go.
  for (auto& t : transitions_) t->Stop(false, false);
  // Handles held elsewhere can keep a child alive after this component, so its raw parent pointer
  // must not dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

// Each axis is handled separately from the change in size. If the width goes from 100 to 160, a
// Center child moves right by 30, an End child moves by 60, and a Stretch child stays put and
// becomes 60 wider.
void UIComponent::FollowResize(Vector2 oldSize, Vector2 newSize) {
  const Vector2 delta = newSize - oldSize;
  auto follow = [](UIRelation r, float change, float& place, float& extent) {
    switch (r) {
      case UIRelation::Start:
        break;
      case UIRelation::Center:
        place += change * 0.5f;
        break;
      case UIRelation::End:
        place += change;
        break;
      case UIRelation::Stretch:
        extent += change;
        break;
    }
  };
  // Copy: a child's resize may run code that edits this list (a list relaying out its items).
  const auto children = children_;
  for (const auto& c : children) {
    if (c->relationX() == UIRelation::Start && c->relationY() == UIRelation::Start) continue;
    Vector2 p = c->position();
    Vector2 s = c->size();
    follow(c->relationX(), delta.x, p.x, s.x);
    follow(c->relationY(), delta.y, p.y, s.y);
    c->SetPosition(p);
    // For a child that is a component this call runs FollowResize on its own children in turn.
    c->SetSize(s.x, s.y);
  }
}

UIElement& UIComponent::AddChild(std::shared_ptr<UIElement> child) {
  return AddChildAt(std::move(child), numChildren());
}

UIElement& UIComponent::AddChildAt(std::shared_ptr<UIElement> child, int index) {
  UIElement& ref = *child;
  // Already a child here: only the order changes. AddChild passes numChildren(), which
  // SetChildIndex clamps to the last place.
  if (child->parent_ == this) {
    SetChildIndex(ref, index);
    return ref;
  }
  // The old parent drops its reference here; the `child` argument keeps the element alive until it
  // is inserted below.
  if (child->parent_) child->parent_->RemoveChild(ref);
  index = std::clamp(index, 0, numChildren());
  child->parent_ = this;
  children_.insert(children_.begin() + index, std::move(child));
  return ref;
}

void UIComponent::RemoveChild(UIElement& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&child](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  std::shared_ptr<UIElement> keep = std::move(*it);  // released after the vector is consistent
  children_.erase(it);
  keep->parent_ = nullptr;
}

void UIComponent::RemoveChildren() {
  std::vector<std::shared_ptr<UIElement>> old;
  // The list is emptied first, so anything run by a child's destruction sees a component without
  // children.
  old.swap(children_);
  for (auto& c : old) c->parent_ = nullptr;
}

UIElement* UIComponent::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

UIElement* UIComponent::GetChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

std::shared_ptr<UIElement> UIComponent::ChildHandle(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

// A match is tested before its own subtree, and a whole subtree is searched before the next
// sibling.
UIElement* UIComponent::FindDescendant(std::string_view name, bool shownOnly) const {
  for (const auto& c : children_) {
    if (shownOnly && !c->shown()) continue;
    if (c->name() == name) return c.get();
    if (const UIComponent* sub = c->AsComponent()) {
      if (UIElement* found = sub->FindDescendant(name, shownOnly)) return found;
    }
  }
  return nullptr;
}

UIElement* UIComponent::GetChildByPath(std::string_view path) const {
  const UIComponent* at = this;
  UIElement* found = nullptr;
  while (true) {
    const std::size_t dot = path.find('.');
    // For "n3.n0" the first pass looks up "n3" and leaves "n0"; without a dot the whole rest is
    // the name. An element in the middle of the path that is not a component ends the search with
    // null.
    found = at->GetChild(path.substr(0, dot));
    if (!found || dot == std::string_view::npos) return found;
    at = found->AsComponent();
    if (!at) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

int UIComponent::GetChildIndex(const UIElement& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return static_cast<int>(i);
  }
  return -1;
}

void UIComponent::SetChildIndex(UIElement& child, int index) {
  const int from = GetChildIndex(child);
  if (from < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (index == from) return;
  auto begin = children_.begin();
  if (index > from) {
    // Rotating shifts only the children between the two places. Moving b from 1 to 3 in a, b, c, d
    // gives a, c, d, b; the other branch moves d from 3 to 1 and gives a, d, b, c.
    std::rotate(begin + from, begin + from + 1, begin + index + 1);
  } else {
    std::rotate(begin + index, begin + from, begin + from + 1);
  }
}

void UIComponent::AddController(std::shared_ptr<UIController> controller) {
  controllers_.push_back(std::move(controller));
}

UIController* UIComponent::GetController(std::string_view name) const {
  // The temporary handle dies here, but controllers_ still owns the controller, so the pointer
  // stays valid while this component keeps it.
  return ControllerHandle(name).get();
}

std::shared_ptr<UIController> UIComponent::ControllerHandle(std::string_view name) const {
  for (const auto& c : controllers_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

void UIComponent::AddTransition(std::unique_ptr<UITransition> transition) {
  transitions_.push_back(std::move(transition));
}

UITransition* UIComponent::GetTransition(std::string_view name) const {
  for (const auto& t : transitions_) {
    if (t->name() == name) return t.get();
  }
  return nullptr;
}

}  // namespace engine
