/*
 * Holds the selected page as an index into a fixed list of names and tells its handlers about
 * changes. Selection by name resolves to an index and goes through SetSelectedIndex, so both ways
 * share the range check and notification.
 */
#include "engine/ui/ui_controller.h"

#include <algorithm>

#include "engine/core/error.h"

namespace engine {

UIController::UIController(std::string name, std::vector<std::string> pages, int selectedIndex)
    : name_(std::move(name)), pages_(std::move(pages)) {
  // A starting index out of range is clamped rather than refused. Without pages selected_ stays
  // -1, and clamp is not called with an upper bound below its lower one.
  if (!pages_.empty()) selected_ = std::clamp(selectedIndex, 0, pageCount() - 1);
}

void UIController::SetSelectedIndex(int index) {
  if (index < 0 || index >= pageCount()) {
    throw Error("UI controller '" + name_ + "' has no page " + std::to_string(index),
                "it has " + std::to_string(pageCount()) + " pages");
  }
  if (index == selected_) return;
  // Both indices are updated before the handlers run, so a handler can read the old and the new
  // page.
  previous_ = selected_;
  selected_ = index;
  // A handler may add handlers; iterate by index over the ones present now.
  const std::size_t n = handlers_.size();
  for (std::size_t i = 0; i < n; ++i) handlers_[i](*this);
}

std::string UIController::selectedPage() const {
  return selected_ < 0 ? std::string() : pages_[static_cast<std::size_t>(selected_)];
}

int UIController::PageIndex(const std::string& page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void UIController::SetSelectedPage(const std::string& page) {
  const int index = PageIndex(page);
  if (index < 0) throw Error("UI controller '" + name_ + "' has no page '" + page + "'");
  SetSelectedIndex(index);
}

}  // namespace engine
