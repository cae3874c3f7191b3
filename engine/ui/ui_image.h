#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/ui/ui_element.h"

namespace engine {

// A picture stretched over the element's rectangle, tinted by `color`. The picture is a
// resource path for the render picture cache ("UI/sample/red", "Images/b12"); packages turn
// their item names into paths when they build the image.
class UIImage : public UIElement {
 public:
  UIImage() : UIElement(UIElementType::Image) {}

  const std::string& picture() const { return picture_; }
  void SetPicture(std::string path) { picture_ = std::move(path); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  std::string picture_;
  Color color_ = colors::kWhite;
};

}  // namespace engine
