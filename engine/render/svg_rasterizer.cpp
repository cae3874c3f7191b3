/*
 * Turns SVG text into an SDL surface in three stages: librsvg parses the document, cairo draws it
 * into a premultiplied image, and the pixels are then converted into an SDL surface. Failures are
 * reported through the result's error text with the surface left null, and each early return frees
 * what was created by hand up to that point. Size and pivot are filled in before drawing, so they
 * can be set even on a failed result; test the surface, not the size.
 */
#include "engine/render/svg_rasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/render/picture.h"

namespace engine {

// The pivot is read by plain text search within the first svg tag, up to its first '>', without an
// XML parser. A missing piece, an unquoted value or fewer than two numbers gives the centre; the
// numbers are not clamped to 0..1.
Vector2 ParseSvgPivot(std::string_view svgText) {
  const std::size_t root = svgText.find("<svg");
  if (root == std::string_view::npos) return {0.5f, 0.5f};
  const std::size_t end = svgText.find('>', root);
  const std::string_view tag =
      svgText.substr(root, end == std::string_view::npos ? end : end - root);
  const std::size_t at = tag.find("data-pivot=");
  // The attribute name and its equals sign take 11 characters, so the quote sits at offset 11 and
  // the value starts at 12; the length test keeps the read of the quote inside the tag.
  if (at == std::string_view::npos || at + 12 > tag.size()) return {0.5f, 0.5f};
  const char quote = tag[at + 11];
  if (quote != '"' && quote != '\'') return {0.5f, 0.5f};
  const std::size_t close = tag.find(quote, at + 12);
  if (close == std::string_view::npos) return {0.5f, 0.5f};
  const std::string value(tag.substr(at + 12, close - (at + 12)));
  float x = 0.5f;
  float y = 0.5f;
  if (std::sscanf(value.c_str(), "%f %f", &x, &y) != 2) return {0.5f, 0.5f};
  return {x, y};
}

namespace {

struct RsvgHandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// Cairo's ARGB32 is premultiplied and its stride may differ from the SDL pitch: copy row by row
// and divide the colour by alpha so SDL's straight-alpha blending sees the authored colours.
void CopyUnpremultiplied(const unsigned char* src, int srcStride, SDL_Surface* dst) {
  for (int y = 0; y < dst->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
    auto* out =
        reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < dst->w; ++x) {
      const std::uint32_t p = in[x];
      const std::uint32_t a = p >> 24;
      if (a == 0) {
        out[x] = 0;
        continue;
      }
      if (a == 255) {
        out[x] = p;
        continue;
      }
      // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. The cap
      // keeps a colour larger than its alpha from spilling into the next channel.
      auto un = [a](std::uint32_t c) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
      };
      const std::uint32_t r = un((p >> 16) & 0xFF);
      const std::uint32_t g = un((p >> 8) & 0xFF);
      const std::uint32_t b = un(p & 0xFF);
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

RasterizedSvg RasterizeSvg(std::string_view svgText, float pixelsPerUnit, std::string_view name) {
  RasterizedSvg result;
  GError* gerror = nullptr;
  std::unique_ptr<RsvgHandle, RsvgHandleDeleter> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &gerror));
  if (!handle) {
    result.error = std::string(name) + ": not a readable SVG document" +
                   (gerror ? std::string(" (") + gerror->message + ")" : std::string());
    if (gerror) g_error_free(gerror);
    return result;
  }
  gdouble w = 0.0;
  gdouble h = 0.0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || w <= 0.0 || h <= 0.0) {
    result.error = std::string(name) + ": the SVG root has no width and height";
    return result;
  }
  result.size = {static_cast<float>(w) / kArtUnitsPerWorldUnit,
                 static_cast<float>(h) / kArtUnitsPerWorldUnit};
  result.pivot = ParseSvgPivot(svgText);

  // A 250 x 100 document is 2.5 x 1 world units, which at 64 pixels per unit becomes 160 x 64
  // pixels.
  const int pw = std::max(1, static_cast<int>(std::lround(result.size.x * pixelsPerUnit)));
  const int ph = std::max(1, static_cast<int>(std::lround(result.size.y * pixelsPerUnit)));
  cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(cs);
  const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(pw), static_cast<double>(ph)};
  const bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &gerror);
  cairo_destroy(cr);
  if (!ok) {
    result.error = std::string(name) + ": SVG rendering failed" +
                   (gerror ? std::string(" (") + gerror->message + ")" : std::string());
    if (gerror) g_error_free(gerror);
    cairo_surface_destroy(cs);
    return result;
  }
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(cs);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    result.error = std::string(name) + ": " + SDL_GetError();
    cairo_surface_destroy(cs);
    return result;
  }
  CopyUnpremultiplied(cairo_image_surface_get_data(cs), cairo_image_surface_get_stride(cs),
                      surface.get());
  cairo_surface_destroy(cs);
  result.surface = std::move(surface);
  return result;
}

}  // namespace engine
