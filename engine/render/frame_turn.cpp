#include "engine/render/frame_turn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

bool TurnSurfacePixels(SDL_Surface* surface, float degrees, std::vector<std::uint32_t>& buffer) {
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->w <= 0 ||
      surface->h <= 0) {
    return false;
  }
  if (degrees == 0.0f) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int w = surface->w;
  const int h = surface->h;
  buffer.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&buffer[static_cast<std::size_t>(y) * w], pixels + y * surface->pitch,
                static_cast<std::size_t>(w) * 4);
  }
  // A pixel of the turned frame at y-up offset t from the centre shows the straight frame's
  // pixel at t turned by +degrees (the camera's transform undoes its turn).
  const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  const double cx = w * 0.5;
  const double cy = h * 0.5;
  // Source position in 16.16 fixed point: along a row (x + 1) it moves by (c, -s) in pixel
  // coordinates (y down).
  constexpr double kOne = 65536.0;
  const auto stepX = static_cast<std::int64_t>(std::llround(c * kOne));
  const auto stepY = static_cast<std::int64_t>(std::llround(-s * kOne));
  const std::int64_t maxX = static_cast<std::int64_t>(w - 1) << 16;
  const std::int64_t maxY = static_cast<std::int64_t>(h - 1) << 16;
  for (int y = 0; y < h; ++y) {
    const double ty = cy - (y + 0.5);  // y up
    const double tx = 0.5 - cx;        // the row's first pixel centre
    // Straight offset (y up) = turn(t, +degrees); back to pixel coordinates.
    const double sx = cx + (tx * c - ty * s);
    const double sy = cy - (tx * s + ty * c);
    // Pixel i covers [i, i + 1): the nearest pixel is floor(position).
    std::int64_t fx = std::llround(sx * kOne);
    std::int64_t fy = std::llround(sy * kOne);
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      const std::int64_t qx = std::clamp<std::int64_t>(fx, 0, maxX);
      const std::int64_t qy = std::clamp<std::int64_t>(fy, 0, maxY);
      row[x] = buffer[static_cast<std::size_t>(qy >> 16) * w + static_cast<std::size_t>(qx >> 16)];
      fx += stepX;
      fy += stepY;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace engine
