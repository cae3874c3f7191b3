#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_ticker.h"

namespace engine {

enum class UIListLayout { Column, Row };

// A list of equal-sized items laid out in a column (top to bottom) or a row (left to right),
// scrolled along that axis and clipped to the list's rectangle.
//
// Items are opaque components built from the default item URL (or the URL the item provider returns
// for an index) and filled by the item renderer. A plain list keeps one item per index as its
// children. A virtual list keeps only the items in view and renders each when its index comes
// into view; a looping list is virtual and endless, item k of the strip showing index k mod
// numItems, so scrolling right past the last item shows the first again.
class UIList : public UIComponent, private UITickable {
 public:
  using ItemRenderer = std::function<void(int index, UIComponent& item)>;
  using ItemProvider = std::function<std::string(int index)>;
  using ItemClick = std::function<void(int index, UIComponent& item)>;

  UIList();

  // Builds an item from a URL ("ui://package/Component"); set by packages.
  using ItemFactory = std::function<std::shared_ptr<UIComponent>(const std::string& url)>;
  void SetItemFactory(ItemFactory f) { factory_ = std::move(f); }
  const std::string& defaultItem() const { return defaultItem_; }
  void SetDefaultItem(std::string url) {
    defaultItem_ = std::move(url);
    itemSize_ = {-1.0f, -1.0f};
  }

  ItemRenderer itemRenderer;
  ItemProvider itemProvider;
  ItemClick onClickItem;

  UIListLayout layout() const { return layout_; }
  void SetLayout(UIListLayout l);
  float gap() const { return gap_; }
  void SetGap(float pixels);
  bool isVirtual() const { return virtual_ || loop_; }
  bool loop() const { return loop_; }
  // Virtual and looping: the list keeps only what it shows. Set before numItems.
  void SetVirtual(bool on);
  void SetLoop(bool on);

  int numItems() const { return numItems_; }
  // Rebuilds the items and renders every one shown.
  void SetNumItems(int count);
  // Renders every shown item again (after its data changed).
  void RefreshVirtualList();

  // Scroll offset in pixels along the layout axis (0: the first item at the start edge).
  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float pixels);
  // Brings item `index` to the start edge (clamped for a plain list; a looping list takes the
  // nearest copy of it, so stepping past the end wraps the short way). Animated scrolls take
  // 0.3 seconds of UIRoot::Update.
  void ScrollToView(int index, bool animated = false);
  bool scrolling() const { return ticking(); }
  // The index at the start edge of the view.
  int firstIndex() const;

  // The index an item child shows, -1 for an element that is not an item of this list.
  int ItemIndexOf(const UIElement& item) const;
  int ChildIndexToItemIndex(int childIndex) const;
  // The item showing `index`, or null when it is not in view.
  UIComponent* ItemAt(int index) const;

  bool TakesClicks() const override { return onClickItem != nullptr || hasClickHandlers(); }
  // A list item was clicked; called by the root.
  void ItemClicked(UIComponent& item);
  int selectedIndex() const { return selected_; }
  void SetSelectedIndex(int index) { selected_ = index; }

  // Pixels one item takes along the axis, with the gap.
  float stride() const;

 protected:
  void OnSizeChanged() override { Layout(true); }

 private:
  struct Slot {
    std::shared_ptr<UIComponent> item;
    int index = -1;  // item index shown
    long strip = 0;  // position in the strip (index + k * numItems when looping)
    std::string url;
  };

  void Tick(float dt) override;
  void Layout(bool renderAll);
  std::shared_ptr<UIComponent> Take(const std::string& url);
  std::string UrlFor(int index) const;
  float ClampScroll(float s) const;
  Vector2 ItemSize() const;
  void Place(Slot& slot);

  ItemFactory factory_;
  std::string defaultItem_;
  UIListLayout layout_ = UIListLayout::Column;
  float gap_ = 0.0f;
  bool virtual_ = false;
  bool loop_ = false;
  int numItems_ = 0;
  float scroll_ = 0.0f;
  int selected_ = -1;
  std::vector<Slot> slots_;
  std::vector<Slot> spare_;  // items out of view, kept for reuse
  mutable Vector2 itemSize_{-1.0f, -1.0f};
  float scrollFrom_ = 0.0f;
  float scrollTo_ = 0.0f;
  float scrollElapsed_ = 0.0f;
};

}  // namespace engine
