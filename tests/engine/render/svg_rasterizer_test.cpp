/*
 * Checks how SVG text becomes a pixel surface with a size in units and a pivot. Small documents
 * are put together in memory, rasterised at a chosen resolution and read back at single pixels, so
 * no picture file is needed. The cases cover size rounding, straight alpha, scaling, the pivot
 * attribute and the errors for input that cannot be drawn.
 */
#include "engine/render/svg_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine {
namespace {

// `extra` lands among the root tag's attributes and `body` between the tags, which lets the pivot
// test tell a root attribute from a child's.
std::string Svg(int w, int h, const std::string& body, const std::string& extra = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" " + extra + ">" + body + "</svg>";
}

// Returns the raw 32-bit value, so the surface must have four bytes per pixel and x and y must lie
// inside it.
std::uint32_t PixelAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                y * s->pitch)[x];
}

TEST(RenderSvgTest, SizeFollowsDocumentAndResolution) {
  const struct {
    int docW, docH;
    float ppu;
    int pixW, pixH;
  } cases[] = {
      {200, 100, 64.0f, 128, 64}, {200, 100, 10.0f, 20, 10}, {160, 200, 54.0f, 86, 108},
      {30, 30, 50.0f, 15, 15},    {1, 1, 1.0f, 1, 1},  // never below one pixel
  };
  for (const auto& c : cases) {
    // Pixels are document size times resolution over 100, rounded: 160 at 54 gives 86.4, so 86.
    RasterizedSvg r = RasterizeSvg(Svg(c.docW, c.docH, "<rect width='10' height='10'/>"), c.ppu);
    ASSERT_TRUE(r.surface) << r.error;
    EXPECT_EQ(r.surface->w, c.pixW) << c.docW << "x" << c.docH << " @" << c.ppu;
    EXPECT_EQ(r.surface->h, c.pixH) << c.docW << "x" << c.docH << " @" << c.ppu;
    // The size in units does not depend on the resolution: 200 is 2 units at both 64 and 10 pixels
    // per unit.
    EXPECT_FLOAT_EQ(r.size.x, c.docW / 100.0f);
    EXPECT_FLOAT_EQ(r.size.y, c.docH / 100.0f);
  }
}

TEST(RenderSvgTest, ColoursAreUnpremultiplied) {
  // Half-transparent orange over the left half, opaque blue over the right half.
  RasterizedSvg r = RasterizeSvg(
      Svg(100, 100,
          "<rect x='0' y='0' width='50' height='100' fill='#ff8000' fill-opacity='0.5'/>"
          "<rect x='50' y='0' width='50' height='100' fill='#2040c0'/>"),
      100.0f);
  ASSERT_TRUE(r.surface) << r.error;
  ASSERT_EQ(r.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  Uint8 cr, cg, cb, ca;
  SDL_GetRGBA(PixelAt(r.surface.get(), 20, 50), r.surface->format, &cr, &cg, &cb, &ca);
  // Half of 255 is 127.5, hence the tolerance of one.
  EXPECT_NEAR(ca, 128, 1);
  EXPECT_NEAR(cr, 255, 2);  // premultiplied would be ~128
  EXPECT_NEAR(cg, 128, 2);  // premultiplied would be ~64
  EXPECT_EQ(cb, 0);
  SDL_GetRGBA(PixelAt(r.surface.get(), 80, 50), r.surface->format, &cr, &cg, &cb, &ca);
  EXPECT_EQ(ca, 255);
  EXPECT_EQ(cr, 0x20);
  EXPECT_EQ(cg, 0x40);
  EXPECT_EQ(cb, 0xc0);
}

TEST(RenderSvgTest, DrawingIsScaledToTheRaster) {
  // A square filling the top-left quarter of the document stays the top-left quarter at any size.
  RasterizedSvg r =
      RasterizeSvg(Svg(100, 100, "<rect x='0' y='0' width='50' height='50' fill='#fff'/>"), 40.0f);
  ASSERT_TRUE(r.surface) << r.error;
  ASSERT_EQ(r.surface->w, 40);
  // The 50-unit square ends at pixel 20 of 40, so 5 is inside it and 30 outside.
  EXPECT_EQ(PixelAt(r.surface.get(), 5, 5) >> 24, 255u);
  EXPECT_EQ(PixelAt(r.surface.get(), 30, 5) >> 24, 0u);
  EXPECT_EQ(PixelAt(r.surface.get(), 5, 30) >> 24, 0u);
}

TEST(RenderSvgTest, PivotComesFromTheRootElement) {
  EXPECT_EQ(ParseSvgPivot(Svg(10, 10, "", "data-pivot=\"0.5 0.3\"")), Vector2(0.5f, 0.3f));
  EXPECT_EQ(ParseSvgPivot(Svg(10, 10, "")), Vector2(0.5f, 0.5f));
  // An attribute on a child element is not the picture's pivot.
  EXPECT_EQ(ParseSvgPivot(Svg(10, 10, "<g data-pivot=\"0 0\"/>")), Vector2(0.5f, 0.5f));
  // A value that cannot be read falls back to the centre, just like a missing one.
  EXPECT_EQ(ParseSvgPivot(Svg(10, 10, "", "data-pivot=\"bad\"")), Vector2(0.5f, 0.5f));
  RasterizedSvg r = RasterizeSvg(Svg(10, 10, "", "data-pivot=\"0.25 0.75\""), 10.0f);
  EXPECT_EQ(r.pivot, Vector2(0.25f, 0.75f));
}

TEST(RenderSvgTest, BrokenDocumentsReportWhy) {
  RasterizedSvg garbage = RasterizeSvg("not svg at all", 64.0f, "crate.svg");
  EXPECT_FALSE(garbage.surface);
  EXPECT_NE(garbage.error.find("crate.svg"), std::string::npos);
  // Well-formed, but without a width or height there is no raster size to work out.
  RasterizedSvg sizeless =
      RasterizeSvg("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>", 64.0f, "a.svg");
  EXPECT_FALSE(sizeless.surface);
  EXPECT_FALSE(sizeless.error.empty());
}

}  // namespace
}  // namespace engine
