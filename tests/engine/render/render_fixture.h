/*
 * Gives rendering tests a small offscreen frame whose pixels can be read back and compared. SetUp
 * builds the renderer and camera, a test fills the list, and DrawFrame renders it and stores the
 * capture that At and AtWorld read. Those two need a DrawFrame first, and another after each
 * change to the list or camera.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine::testing {

// A 200 x 100 headless frame looking at (0, 0) with 10 pixels per world unit: the view spans
// x -10..10 and y -5..5.
class HeadlessFrame : public ::testing::Test {
 public:
  static SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which may exceed width times pixel size. Coordinates are not
    // checked and must lie inside the surface.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  static bool IsBackground(SDL_Color c) { return c.r == 0 && c.g == 0 && c.b == 255; }

 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;
  // IsBackground spells out this same blue, so the two must change together.
  static constexpr Color kBackground{0.0f, 0.0f, 1.0f, 1.0f};

  void SetUp() override {
    RendererOptions options;
    options.resolver = FolderResolver(TANKARENA_TEST_ASSETS);
    options.fontFile = std::filesystem::path(TANKARENA_TEST_ASSETS) / "Fonts/DejaVuSans-Bold.ttf";
    options.pixelsPerUnit = 10.0f;
    renderer = Renderer::CreateHeadless(kWidth, kHeight, std::move(options));
    camera = Camera(kWidth, kHeight, 10.0f);
  }

  // A solid picture at 10 pixels per unit: 20 x 20 pixels is 2 x 2 units.
  const Picture* Solid(const std::string& name, SDL_Color c, int widthPx = 20, int heightPx = 20) {
    // This surface is released on return, so Add has to take what it needs from it during the
    // call.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return renderer->pictures().Add(name, s.get(), 10.0f);
  }

  void DrawFrame() {
    renderer->Clear(kBackground);
    renderer->Draw(list, camera);
    frame = renderer->Capture();
    ASSERT_TRUE(frame);
  }

  // The frame's pixel at raster (x, y).
  SDL_Color At(int x, int y) const { return PixelOf(frame.get(), x, y); }
  // The frame's pixel under a world point.
  SDL_Color AtWorld(Vector2 world) const {
    // Truncation picks the pixel containing the point: (-5, 2) gives (50, 30). The right edge, x =
    // 10, would give column 200, one past the last.
    const Vector2 p = camera.WorldToPixel(world);
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  std::unique_ptr<Renderer> renderer;
  Camera camera;
  DrawList list;
  SurfacePtr frame;
};

// Compares colour only, ignoring alpha.
inline bool Same(SDL_Color a, SDL_Color b, int tolerance = 2) {
  auto near = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

inline std::string Describe(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

}  // namespace engine::testing
