/*
 * Mirrors a button's title and icon into its named children, and derives its selected state from
 * the linked controller instead of storing a flag.
 */
#include "engine/ui/ui_button.h"

#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_text.h"

namespace engine {

UIButton::UIButton() : UIComponent(UIElementType::Button) {
  SetOpaque(true);
}

// The text is kept even without a matching child; one added later stays unfilled until the next
// call.
void UIButton::SetTitle(std::string title) {
  title_ = std::move(title);
  if (UIElement* t = GetChild("title"); t && t->AsText()) t->AsText()->SetText(title_);
}

void UIButton::SetIcon(std::string url) {
  icon_ = std::move(url);
  if (UIElement* i = GetChild("icon"); i && i->AsLoader()) i->AsLoader()->SetUrl(icon_);
}

void UIButton::LinkPage(std::shared_ptr<UIController> controller, int page) {
  pageController_ = std::move(controller);
  page_ = page;
}

bool UIButton::selected() const {
  return pageController_ && pageController_->selectedIndex() == page_;
}

void UIButton::Click() {
  if (!enabled()) return;
  // SetSelectedIndex throws outside the pages, so a bad page skips the switch and still runs the
  // handlers.
  if (pageController_ && page_ >= 0 && page_ < pageController_->pageCount()) {
    pageController_->SetSelectedIndex(page_);
  }
  UIElement::Click();
}

}  // namespace engine
