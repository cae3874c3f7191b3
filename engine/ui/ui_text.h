#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/ui/ui_element.h"

namespace engine {

enum class UIAlign { Left, Center, Right };
enum class UIVerticalAlign { Top, Middle, Bottom };

// A line of text in the renderer's font. `fontSize` is the glyph height in UI pixels. With
// `shrink` the text is drawn smaller when it is wider than the element; otherwise it may spill.
// Text is drawn on one line.
class UIText : public UIElement {
 public:
  UIText() : UIText(UIElementType::Text) {}

  const std::string& text() const { return text_; }
  virtual void SetText(std::string text) { text_ = std::move(text); }

  int fontSize() const { return fontSize_; }
  void SetFontSize(int pixels) { fontSize_ = pixels; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  UIAlign align() const { return align_; }
  void SetAlign(UIAlign a) { align_ = a; }
  UIVerticalAlign verticalAlign() const { return valign_; }
  void SetVerticalAlign(UIVerticalAlign a) { valign_ = a; }
  bool singleLine() const { return singleLine_; }
  void SetSingleLine(bool single) { singleLine_ = single; }
  bool shrink() const { return shrink_; }
  void SetShrink(bool shrink) { shrink_ = shrink; }
  bool outline() const { return outline_; }
  void SetOutline(bool outline) { outline_ = outline; }

 protected:
  explicit UIText(UIElementType type) : UIElement(type) {}

 private:
  std::string text_;
  int fontSize_ = 20;
  Color color_ = colors::kWhite;
  UIAlign align_ = UIAlign::Left;
  UIVerticalAlign valign_ = UIVerticalAlign::Middle;
  bool singleLine_ = true;
  bool shrink_ = false;
  bool outline_ = false;
};

}  // namespace engine
