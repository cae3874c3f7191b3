#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_element.h"

namespace engine {

class UIController;
class UITransition;

// An element with children (drawn and hit in child order: the last child is on top), named
// controllers and named transitions. Packages build components from their definitions.
class UIComponent : public UIElement {
 public:
  UIComponent();
  ~UIComponent() override;

  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<std::shared_ptr<UIElement>>& children() const { return children_; }

  // Adds `child` on top. A child of another parent moves here; a child of this one moves to
  // the top. Returns the child.
  UIElement& AddChild(std::shared_ptr<UIElement> child);
  // The same at `index` (clamped to 0..numChildren).
  UIElement& AddChildAt(std::shared_ptr<UIElement> child, int index);
  void RemoveChild(UIElement& child);
  void RemoveChildren();

  // Null when out of range or absent. Lookup by name returns the first direct child of that
  // name; a path ("n3.n0") descends through components.
  UIElement* GetChildAt(int index) const;
  UIElement* GetChild(std::string_view name) const;
  UIElement* GetChildByPath(std::string_view path) const;
  std::shared_ptr<UIElement> ChildHandle(std::string_view name) const;
  // The first element of that name anywhere below, depth first in child order (the way a bot
  // finds a button by name); with `shownOnly`, hidden subtrees are skipped.
  UIElement* FindDescendant(std::string_view name, bool shownOnly = false) const;

  // -1 when `child` is not a child of this component.
  int GetChildIndex(const UIElement& child) const;
  // Moves `child` to `index` (clamped); numChildren() - 1 brings it to the top.
  void SetChildIndex(UIElement& child, int index);

  void AddController(std::shared_ptr<UIController> controller);
  UIController* GetController(std::string_view name) const;
  std::shared_ptr<UIController> ControllerHandle(std::string_view name) const;
  const std::vector<std::shared_ptr<UIController>>& controllers() const { return controllers_; }

  void AddTransition(std::unique_ptr<UITransition> transition);
  UITransition* GetTransition(std::string_view name) const;
  const std::vector<std::unique_ptr<UITransition>>& transitions() const { return transitions_; }

  // An opaque component takes presses on its whole rectangle; otherwise only its children
  // are hit, and presses between them go through. Components start not opaque, buttons opaque.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // Children are cut to the rectangle when drawn and hit (lists always clip).
  bool clipsChildren() const { return clips_; }
  void SetClipsChildren(bool clips) { clips_ = clips; }

 protected:
  explicit UIComponent(UIElementType type);

 private:
  friend class UIElement;
  // Moves and resizes the children by their relations after this component went from `oldSize`
  // to `newSize`.
  void FollowResize(Vector2 oldSize, Vector2 newSize);

  std::vector<std::shared_ptr<UIElement>> children_;
  std::vector<std::shared_ptr<UIController>> controllers_;
  std::vector<std::unique_ptr<UITransition>> transitions_;
  bool opaque_ = false;
  bool clips_ = false;
};

}  // namespace engine
