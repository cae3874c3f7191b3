#pragma once

#include <SDL.h>

#include <string>

#include "engine/core/vector2.h"
#include "engine/render/sdl_handles.h"

namespace engine {

// A loaded picture: one texture of one renderer plus its size and pivot in world units.
//
// Sizes: an SVG document is authored at 100 user units per world unit, and a PNG at 100 pixels
// per world unit, so a 160 x 200 document is a 1.6 x 2 unit sprite whatever resolution it was
// rasterised at.
// Pivot: the point the sprite's position and rotation refer to, as fractions of the size with
// (0, 0) at the bottom left and (1, 1) at the top right; (0.5, 0.5) unless the SVG root carries
// data-pivot="x y".
struct Picture {
  std::string path;  // the resource path it was loaded for
  TexturePtr texture;
  int pixelWidth = 0;
  int pixelHeight = 0;
  Vector2 size{};  // world units
  Vector2 pivot{0.5f, 0.5f};
  bool opaque = false;  // every pixel fully opaque: drawn without blending when not faded
};

// Authoring scale of SVG user units and PNG pixels.
inline constexpr float kArtUnitsPerWorldUnit = 100.0f;

}  // namespace engine
