#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {

class UIButton;
class UIComponent;
class UIController;
class UIGraph;
class UIImage;
class UIList;
class UILoader;
class UIProgressBar;
class UIText;
class UITextInput;

// How a child keeps its place along one axis when its parent component is resized: it stays at
// the start edge (left or top), keeps its offset from the centre or from the end edge, or grows
// with the parent (its size changes by the parent's change).
enum class UIRelation { Start, Center, End, Stretch };

enum class UIElementType {
  Component,
  Image,
  Text,
  TextInput,
  Button,
  Loader,
  List,
  ProgressBar,
  Graph,
  Group
};

// One node of the retained UI tree.
//
// Coordinates are UI pixels: the root is the screen, origin top left, y down. An element's
// position is its top-left corner in its parent's frame; with the pivot used as anchor it is the
// pivot's point instead. The pivot (fractions of the size, (0, 0) top left) is also the centre of
// scaling. Elements are shared: a parent holds its children, and a screen may keep a handle to
// its component while moving it between parents.
class UIElement : public std::enable_shared_from_this<UIElement> {
 public:
  using ClickHandler = std::function<void(UIElement& clicked)>;

  explicit UIElement(UIElementType type);
  virtual ~UIElement();
  UIElement(const UIElement&) = delete;
  UIElement& operator=(const UIElement&) = delete;

  UIElementType type() const { return type_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  UIComponent* parent() const { return parent_; }

  float x() const { return position_.x; }
  float y() const { return position_.y; }
  Vector2 position() const { return position_; }
  void SetPosition(float x, float y) { position_ = {x, y}; }
  void SetPosition(Vector2 p) { position_ = p; }
  void SetX(float x) { position_.x = x; }
  void SetY(float y) { position_.y = y; }

  float width() const { return size_.x; }
  float height() const { return size_.y; }
  Vector2 size() const { return size_; }
  // Negative sizes are taken as 0.
  void SetSize(float width, float height);

  Vector2 pivot() const { return pivot_; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }
  void SetPivot(float px, float py, bool asAnchor = false);

  // The element's relations to its parent's size (see UIRelation); Start, Start by default.
  UIRelation relationX() const { return relationX_; }
  UIRelation relationY() const { return relationY_; }
  void SetRelation(UIRelation x, UIRelation y) {
    relationX_ = x;
    relationY_ = y;
  }

  Vector2 scale() const { return scale_; }
  void SetScale(float sx, float sy) { scale_ = {sx, sy}; }

  // The element's own flag; see also shown().
  bool visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // Visible and on a page of its page gear (if it has one). Hidden elements are neither drawn
  // nor hit.
  bool shown() const;
  // Shown, and so are all its parents up to a root: the player can see it.
  bool onScreen() const;

  // Opacity 0..1, multiplied down the tree.
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);

  // An untouchable element and everything inside it are skipped by hit testing, so presses go
  // to what lies below. Images and texts start untouchable, everything else touchable.
  bool touchable() const { return touchable_; }
  void SetTouchable(bool touchable) { touchable_ = touchable; }

  // A disabled element is drawn greyed and takes no presses (like an untouchable one).
  bool enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Free data of the element's user (a screen's action name, a row's record index).
  const std::any& data() const { return data_; }
  void SetData(std::any data) { data_ = std::move(data); }

  // Shows the element only while `controller` is on one of `pages`.
  void SetPageGear(std::shared_ptr<UIController> controller, std::vector<int> pages);
  const UIController* gearController() const { return gearController_.get(); }

  // Click handlers, called in the order added. Returns an id for RemoveClickHandler.
  int AddClickHandler(ClickHandler handler);
  void RemoveClickHandler(int id);
  void ClearClickHandlers() { clickHandlers_.clear(); }
  bool hasClickHandlers() const { return !clickHandlers_.empty(); }
  // Whether a press on it ends its search for a click target (an element with handlers, a
  // button). The root delivers the click here.
  virtual bool TakesClicks() const { return hasClickHandlers(); }
  // Runs the click as a release on the element would (bots press buttons by name this way).
  // Does nothing when the element is disabled.
  virtual void Click();

  // Frames: the parent's frame, the root (screen pixels), and the element's own (0..size).
  Vector2 LocalToParent(Vector2 local) const;
  Vector2 ParentToLocal(Vector2 inParent) const;
  Vector2 LocalToRoot(Vector2 local) const;
  Vector2 RootToLocal(Vector2 inRoot) const;
  // The point lies in the element's own rectangle.
  bool Contains(Vector2 local) const;

  // Takes the size of the current UI root (the position stays) and stretches with its parent
  // from then on, so a full-screen component on the root follows the window. Nothing when no
  // root exists.
  void MakeFullScreen();
  void RemoveFromParent();
  // Index in the parent's children, -1 without a parent.
  int childIndex() const;

  // Typed views; null when the element is of another kind.
  UIComponent* AsComponent();
  const UIComponent* AsComponent() const;
  UIButton* AsButton();
  UIText* AsText();
  UITextInput* AsTextInput();
  UILoader* AsLoader();
  UIList* AsList();
  UIProgressBar* AsProgressBar();
  UIGraph* AsGraph();
  UIImage* AsImage();

 protected:
  virtual void OnSizeChanged() {}

 private:
  friend class UIComponent;

  UIElementType type_;
  std::string name_;
  UIComponent* parent_ = nullptr;
  Vector2 position_{};
  Vector2 size_{};
  Vector2 pivot_{};
  bool pivotAsAnchor_ = false;
  UIRelation relationX_ = UIRelation::Start;
  UIRelation relationY_ = UIRelation::Start;
  Vector2 scale_{1.0f, 1.0f};
  bool visible_ = true;
  float alpha_ = 1.0f;
  bool touchable_ = true;
  bool enabled_ = true;
  std::any data_;
  std::shared_ptr<UIController> gearController_;
  std::vector<int> gearPages_;
  std::vector<std::pair<int, ClickHandler>> clickHandlers_;
  int nextHandlerId_ = 1;
};

}  // namespace engine
