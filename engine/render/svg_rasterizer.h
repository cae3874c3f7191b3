#pragma once

#include <string>
#include <string_view>

#include "engine/core/vector2.h"
#include "engine/render/sdl_handles.h"

namespace engine {

// An SVG document rasterised into a surface with straight (un-premultiplied) alpha.
struct RasterizedSvg {
  SurfacePtr surface;  // SDL_PIXELFORMAT_ARGB8888; null when the document could not be read
  Vector2 size{};      // world units (100 user units per unit)
  Vector2 pivot{0.5f, 0.5f};
  std::string error;  // why `surface` is null
};

// Rasterises `svgText` at `pixelsPerUnit` pixels per world unit (at least 1 x 1 pixel). The
// document needs a width and height (or a viewBox). `name` is used in error messages only.
RasterizedSvg RasterizeSvg(std::string_view svgText, float pixelsPerUnit,
                           std::string_view name = "svg");

// The data-pivot="x y" attribute of the root <svg> element, or (0.5, 0.5).
Vector2 ParseSvgPivot(std::string_view svgText);

}  // namespace engine
