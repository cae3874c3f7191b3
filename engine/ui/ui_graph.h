#pragma once

#include <SDL.h>

#include <any>
#include <functional>

#include "engine/render/color.h"
#include "engine/ui/ui_element.h"

namespace engine {

// A plain shape (a filled rectangle, or nothing) that also serves as a placeholder: a screen can
// park an outside object in it (a preview of a world object) and draw that object through a hook
// that receives the graph's rectangle in screen pixels.
class UIGraph : public UIElement {
 public:
  enum class Shape { Empty, Rect };
  // Called while the UI draws, after the shape. `rect` is in screen pixels; `alpha` is the
  // opacity down the tree.
  using DrawHook = std::function<void(SDL_Renderer* renderer, const SDL_FRect& rect, float alpha)>;

  UIGraph() : UIElement(UIElementType::Graph) {}

  Shape shape() const { return shape_; }
  void SetShape(Shape shape) { shape_ = shape; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // The object held in the placeholder (empty when none).
  const std::any& holder() const { return holder_; }
  void SetHolder(std::any object) { holder_ = std::move(object); }
  const DrawHook& drawHook() const { return drawHook_; }
  void SetDrawHook(DrawHook hook) { drawHook_ = std::move(hook); }

 private:
  Shape shape_ = Shape::Empty;
  Color color_ = colors::kWhite;
  std::any holder_;
  DrawHook drawHook_;
};

}  // namespace engine
