#pragma once

#include <memory>
#include <string>

#include "engine/ui/ui_component.h"

namespace engine {

// A component that takes clicks (it is opaque, so a press anywhere on it is its own). Its title
// goes to its child text "title" and its icon URL to its child loader "icon" when it has them.
// A button linked to a controller page selects that page when clicked, before its handlers run,
// and reads as selected while the page is selected (tab buttons).
class UIButton : public UIComponent {
 public:
  UIButton();

  const std::string& title() const { return title_; }
  void SetTitle(std::string title);
  const std::string& icon() const { return icon_; }
  void SetIcon(std::string url);

  void LinkPage(std::shared_ptr<UIController> controller, int page);
  bool selected() const;

  bool TakesClicks() const override { return true; }
  void Click() override;

 private:
  std::string title_;
  std::string icon_;
  std::shared_ptr<UIController> pageController_;
  int page_ = -1;
};

}  // namespace engine
