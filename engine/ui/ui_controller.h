#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A named page switch of a component (tabs, states): a list of page names and the selected
// page. Elements with a page gear show only on their pages; buttons linked to a page select it.
class UIController {
 public:
  using ChangeHandler = std::function<void(UIController&)>;

  UIController(std::string name, std::vector<std::string> pages, int selectedIndex = 0);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& pages() const { return pages_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }

  // -1 when the controller has no pages.
  int selectedIndex() const { return selected_; }
  int previousIndex() const { return previous_; }
  // Raises engine::Error for an index outside the pages. Change handlers run only when the
  // page changes.
  void SetSelectedIndex(int index);
  // The selected page's name ("" without pages).
  std::string selectedPage() const;
  // Raises engine::Error for an unknown name.
  void SetSelectedPage(const std::string& page);
  int PageIndex(const std::string& page) const;  // -1 when absent

  void AddChangeHandler(ChangeHandler handler) { handlers_.push_back(std::move(handler)); }
  void ClearChangeHandlers() { handlers_.clear(); }

 private:
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = -1;
  int previous_ = -1;
  std::vector<ChangeHandler> handlers_;
};

}  // namespace engine
