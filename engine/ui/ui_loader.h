#pragma once

#include <memory>
#include <string>

#include "engine/render/color.h"
#include "engine/ui/ui_element.h"

namespace engine {

enum class UILoaderFill {
  None,     // the picture's own size, centred
  Scale,    // as large as fits with its proportions kept, centred
  Stretch,  // the element's rectangle
};

// Shows what a URL names:
//   "ui://<package>/<item>"    an item of a loaded package by name,
//   "ui://<packageid><itemid>" the same by ids;
//   anything else              a picture by resource path ("Images/Tank/3").
// A picture item shows its picture; a component item is built and shown as the loader's content
// (reach it with component()). An unknown "ui://" URL shows nothing and logs once per URL.
class UILoader : public UIElement {
 public:
  UILoader() : UIElement(UIElementType::Loader) {}

  const std::string& url() const { return url_; }
  // Setting the URL it already has does nothing (its content component stays).
  void SetUrl(std::string url);

  // The resource path of the picture shown, "" when none.
  const std::string& picturePath() const { return picture_; }
  // The component built for a component item, or null.
  UIComponent* component() const { return component_.get(); }

  UILoaderFill fill() const { return fill_; }
  void SetFill(UILoaderFill fill) { fill_ = fill; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 protected:
  void OnSizeChanged() override;

 private:
  std::string url_;
  std::string picture_;
  std::shared_ptr<UIComponent> component_;
  UILoaderFill fill_ = UILoaderFill::Scale;
  Color color_ = colors::kWhite;
};

}  // namespace engine
