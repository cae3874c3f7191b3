/*
 * Lays out item components in a row or column and scrolls them, either with one item per index or,
 * when virtual, with items only for the part in view. Layout is the centre: data changes call it
 * with rendering on, while scrolling calls it with rendering off so that only newly taken items
 * are filled. Items that are no longer needed are parked in spare_ and taken again by URL. A
 * slot's strip is its place along the scroll axis; in a looping list it may lie outside the item
 * range and is wrapped to get the index.
 */
#include "engine/ui/ui_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/ui_ease.h"
#include "engine/ui/ui_package.h"

namespace engine {

namespace {

constexpr float kScrollSeconds = 0.3f;

}  // namespace

UIList::UIList() : UIComponent(UIElementType::List) {
  SetClipsChildren(true);
}

void UIList::SetLayout(UIListLayout l) {
  layout_ = l;
  Layout(false);
}

void UIList::SetGap(float pixels) {
  gap_ = pixels;
  Layout(false);
}

void UIList::SetVirtual(bool on) {
  // Only the flag changes here; the slots are adapted by the next Layout.
  virtual_ = on;
}

void UIList::SetLoop(bool on) {
  loop_ = on;
}

std::string UIList::UrlFor(int index) const {
  if (itemProvider) {
    // An empty answer from the provider falls back to the default item.
    std::string url = itemProvider(index);
    if (!url.empty()) return url;
  }
  return defaultItem_;
}

// Prefers a parked item of the same URL over building one. A reused item keeps the state it was
// parked with until the renderer fills it. The result is never null: a failed creation yields an
// empty component, so callers can use it unchecked.
std::shared_ptr<UIComponent> UIList::Take(const std::string& url) {
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if (it->url == url) {
      std::shared_ptr<UIComponent> item = std::move(it->item);
      spare_.erase(it);
      return item;
    }
  }
  std::shared_ptr<UIComponent> item;
  if (!url.empty()) item = factory_ ? factory_(url) : UIPackage::CreateComponentFromURL(url);
  if (!item) {
    Log::Warning("UI list '" + name() + "': no item component for '" + url + "'");
    item = std::make_shared<UIComponent>();
  }
  // A press anywhere on an item is the item's, also between its children.
  item->SetOpaque(true);
  return item;
}

Vector2 UIList::ItemSize() const {
  // A negative width marks the size as not yet measured. The first item, or else a throwaway probe
  // of the default item, sets it for all items; with neither, nothing is cached and a later call
  // tries again.
  if (itemSize_.x < 0.0f) {
    if (!slots_.empty()) {
      itemSize_ = slots_.front().item->size();
    } else if (!defaultItem_.empty()) {
      std::shared_ptr<UIComponent> probe =
          factory_ ? factory_(defaultItem_) : UIPackage::CreateComponentFromURL(defaultItem_);
      itemSize_ = probe ? probe->size() : Vector2{};
    } else {
      return {};
    }
  }
  return itemSize_;
}

float UIList::stride() const {
  const Vector2 s = ItemSize();
  const float along = layout_ == UIListLayout::Column ? s.y : s.x;
  // The floor of 1 keeps the divisions by stride valid for empty items or a large negative gap.
  // Items 40 high with a gap of 5 give 45.
  return std::max(1.0f, along + gap_);
}

float UIList::ClampScroll(float s) const {
  if (loop_) return s;
  const float view = layout_ == UIListLayout::Column ? height() : width();
  // No gap follows the last item: 10 items at stride 45 with a gap of 5 make 445, so a view of 200
  // scrolls up to 245. Content shorter than the view stays at 0.
  const float content = static_cast<float>(numItems_) * stride() - gap_;
  return std::clamp(s, 0.0f, std::max(0.0f, content - view));
}

void UIList::SetNumItems(int count) {
  numItems_ = std::max(0, count);
  if (!isVirtual()) {
    // Plain lists keep one item per index: drop extra ones, keep the rest for reuse.
    while (static_cast<int>(slots_.size()) > numItems_) {
      Slot s = std::move(slots_.back());
      slots_.pop_back();
      RemoveChild(*s.item);
      spare_.push_back(std::move(s));
    }
  }
  // The clamp uses the new count, so a list that shrank does not stay scrolled past its end.
  scroll_ = ClampScroll(scroll_);
  Layout(true);
}

void UIList::RefreshVirtualList() {
  Layout(true);
}

void UIList::SetScrollPosition(float pixels) {
  // A running scroll animation would otherwise overwrite this position on its next Tick.
  StopTicking();
  scroll_ = ClampScroll(pixels);
  Layout(false);
}

void UIList::ScrollToView(int index, bool animated) {
  if (numItems_ <= 0) return;
  index = std::clamp(index, 0, numItems_ - 1);
  float target = static_cast<float>(index) * stride();
  if (loop_) {
    const float period = static_cast<float>(numItems_) * stride();
    // Picks the copy of the item nearest to the current scroll. With 10 items at stride 50 and
    // scroll 980, index 1 starts at 50; 930 / 500 rounds to 2 periods, so the target is 1050 and
    // the list moves 70 instead of 930.
    target += std::round((scroll_ - target) / period) * period;
  }
  target = ClampScroll(target);
  if (!animated) {
    SetScrollPosition(target);
    return;
  }
  scrollFrom_ = scroll_;
  scrollTo_ = target;
  scrollElapsed_ = 0.0f;
  StartTicking();
}

void UIList::Tick(float dt) {
  scrollElapsed_ += dt;
  const float t = scrollElapsed_ / kScrollSeconds;
  if (t >= 1.0f) {
    StopTicking();
    // Ends exactly on the target, whatever the size of the last time step.
    scroll_ = scrollTo_;
  } else {
    scroll_ = scrollFrom_ + (scrollTo_ - scrollFrom_) * EaseProgress(Ease::OutQuad, t);
  }
  Layout(false);
}

int UIList::firstIndex() const {
  if (numItems_ <= 0) return -1;
  // Rounds to the nearest item, not the first one partly visible: scroll 70 at stride 45 gives 2.
  const long strip = std::lround(std::floor(scroll_ / stride() + 0.5f));
  // The remainder of a negative number is negative in C++, hence the second step: strip -1 of 10
  // items becomes 9.
  if (loop_) return static_cast<int>(((strip % numItems_) + numItems_) % numItems_);
  return static_cast<int>(std::clamp<long>(strip, 0, numItems_ - 1));
}

void UIList::Place(Slot& slot) {
  // Strip 12 at stride 50 and scroll 580 lands at 20 in the list's own frame.
  const float at = static_cast<float>(slot.strip) * stride() - scroll_;
  if (layout_ == UIListLayout::Column) {
    slot.item->SetPosition(0.0f, at);
  } else {
    slot.item->SetPosition(at, 0.0f);
  }
}

void UIList::Layout(bool renderAll) {
  auto render = [this](Slot& s) {
    if (itemRenderer) itemRenderer(s.index, *s.item);
  };
  if (!isVirtual()) {
    for (int i = 0; i < numItems_; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      bool fresh = false;
      const std::string url = UrlFor(i);
      // Slots are filled in index order, so k is at most one past the end and appending is enough.
      if (k == slots_.size()) {
        slots_.push_back({Take(url), i, i, url});
        AddChild(slots_.back().item);
        fresh = true;
      } else if (renderAll && slots_[k].url != url) {
        RemoveChild(*slots_[k].item);
        spare_.push_back(std::move(slots_[k]));
        slots_[k] = {Take(url), i, i, url};
        // Inserting at i keeps the child order equal to the item order.
        AddChildAt(slots_[k].item, i);
        fresh = true;
      }
      Place(slots_[k]);
      if (fresh || renderAll) render(slots_[k]);
    }
    return;
  }

  // Virtual: the strip positions in view, [first, last].
  long first = 0;
  // With no items the range stays empty: every slot is parked below, and the modulo by numItems_
  // is never reached.
  long last = -1;
  if (numItems_ > 0) {
    // In double: far along a looping strip a float cannot hold the sub-pixel margin.
    const double view = layout_ == UIListLayout::Column ? height() : width();
    const double st = stride();
    const double s = scroll_;
    first = static_cast<long>(std::floor(s / st));
    // The margin leaves out an item that starts exactly at the view's end. At stride 50 and view
    // 200, scroll 0 gives strips 0 to 3 and scroll 10 gives 0 to 4. A view of no size still counts
    // as one pixel.
    last = static_cast<long>(std::floor((s + std::max(view, 1.0) - 0.001) / st));
    if (!loop_) {
      first = std::clamp<long>(first, 0, numItems_ - 1);
      last = std::clamp<long>(last, 0, numItems_ - 1);
    }
  }
  // Park the items that left the view (or all, to render afresh when the data changed).
  for (auto it = slots_.begin(); it != slots_.end();) {
    // Slots inside the range stay in place even with renderAll; the loop below renders those
    // again.
    if (it->strip < first || it->strip > last) {
      RemoveChild(*it->item);
      spare_.push_back(std::move(*it));
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
  for (long strip = first; strip <= last; ++strip) {
    auto it = std::find_if(slots_.begin(), slots_.end(),
                           [strip](const Slot& s) { return s.strip == strip; });
    // A looping view longer than the items repeats them: with 3 items, strip 3 shows index 0
    // again.
    const int index = static_cast<int>(((strip % numItems_) + numItems_) % numItems_);
    if (it == slots_.end()) {
      const std::string url = UrlFor(index);
      slots_.push_back({Take(url), index, strip, url});
      AddChild(slots_.back().item);
      Place(slots_.back());
      render(slots_.back());
      continue;
    }
    if (renderAll) {
      // A new item count changes the wrapping: strip 12 is index 2 of 10 items but index 4 of 8.
      it->index = index;
      const std::string url = UrlFor(index);
      if (url != it->url) {
        // The provider now wants another component here: swap the item.
        RemoveChild(*it->item);
        // The slot is moved out whole so that the new item can take its place in slots_ without
        // invalidating `it`.
        Slot old = std::move(*it);
        *it = {Take(url), index, strip, url};
        spare_.push_back(std::move(old));
        AddChild(it->item);
      }
      Place(*it);
      render(*it);
      continue;
    }
    Place(*it);
  }
}

// Parked items have no slot here and give -1.
int UIList::ItemIndexOf(const UIElement& item) const {
  for (const Slot& s : slots_) {
    if (s.item.get() == &item) return s.index;
  }
  return -1;
}

// In a virtual list children are appended as they come into view, so a child index says nothing
// about the item index.
int UIList::ChildIndexToItemIndex(int childIndex) const {
  const UIElement* child = GetChildAt(childIndex);
  return child ? ItemIndexOf(*child) : -1;
}

// Null for an item outside a virtual list's view. If a loop shows the index twice, the first slot
// found wins.
UIComponent* UIList::ItemAt(int index) const {
  for (const Slot& s : slots_) {
    if (s.index == index) return s.item.get();
  }
  return nullptr;
}

void UIList::ItemClicked(UIComponent& item) {
  const int index = ItemIndexOf(item);
  if (index >= 0 && onClickItem) onClickItem(index, item);
}

}  // namespace engine
