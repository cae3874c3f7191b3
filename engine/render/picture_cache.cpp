/*
 * Turns resource paths into textures on first request and hands out the same Picture afterwards.
 * On a miss Get calls Load, which asks the resolver for a file, decodes it to a surface and passes
 * that to FromSurface; Add enters there with a surface the caller made. Both store into one map,
 * so Get also finds added names.
 */
#include "engine/render/picture_cache.h"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/svg_rasterizer.h"

namespace engine {

PictureResolver FolderResolver(std::filesystem::path root) {
  return
      [root = std::move(root)](std::string_view path,
                               std::string_view extension) -> std::optional<std::filesystem::path> {
        // The extension is appended as text, so a dot inside the name survives: "a.b" becomes
        // "a.b.svg".
        std::filesystem::path file = root / (std::string(path) + std::string(extension));
        std::error_code ec;
        // With the error code overload a failed file query counts as no file instead of throwing.
        if (std::filesystem::is_regular_file(file, ec)) return file;
        return std::nullopt;
      };
}

namespace {

bool IsOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w && opaque; ++x) {
      Uint32 v = 0;
      std::memcpy(&v, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      // The first pixel short of full alpha ends both loops, so only a fully opaque picture is
      // scanned to its end.
      opaque = (v & surface->format->Amask) == surface->format->Amask;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, PictureResolver resolver, float pixelsPerUnit)
    : renderer_(renderer), resolver_(std::move(resolver)), pixelsPerUnit_(pixelsPerUnit) {}

PictureCache::~PictureCache() = default;

const Picture* PictureCache::Get(std::string_view path) {
  const std::string key(path);
  auto it = pictures_.find(key);
  // The map holds pointers, so a rehash on insertion leaves the Picture objects where they are.
  if (it == pictures_.end()) it = pictures_.emplace(key, Load(path)).first;
  return it->second.get();
}

const Picture* PictureCache::Add(std::string_view name, SDL_Surface* surface, float pixelsPerUnit,
                                 Vector2 pivot) {
  const Vector2 size{static_cast<float>(surface->w) / pixelsPerUnit,
                     static_cast<float>(surface->h) / pixelsPerUnit};
  auto& slot = pictures_[std::string(name)];
  // Only a live picture counts: filling a name cached as missing invalidates no address a caller
  // could hold.
  if (slot) ++replacements_;
  // The assignment destroys the earlier picture and its texture, even when FromSurface returns
  // null.
  slot = FromSurface(name, surface, size, pivot);
  return slot.get();
}

// Copies the surface into a new texture; the surface itself stays with the caller, who still has
// to free it.
std::unique_ptr<Picture> PictureCache::FromSurface(std::string_view path, SDL_Surface* surface,
                                                   Vector2 size, Vector2 pivot) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) {
    Log::Warning("Picture '" + std::string(path) + "': no texture (" + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  auto picture = std::make_unique<Picture>();
  picture->path = std::string(path);
  picture->texture.reset(texture);
  picture->pixelWidth = surface->w;
  picture->pixelHeight = surface->h;
  picture->size = size;
  picture->pivot = pivot;
  picture->opaque = IsOpaque(surface);
  return picture;
}

std::unique_ptr<Picture> PictureCache::Load(std::string_view path) {
  // Once an .svg file is found its outcome is final: if it cannot be rasterised the result is
  // null, and .png is not tried.
  if (auto svg = resolver_(path, ".svg")) {
    std::ifstream in(*svg, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = svg->filename().string();
    RasterizedSvg raster = RasterizeSvg(text.str(), pixelsPerUnit_, name);
    if (!raster.surface) {
      Log::Warning("Picture '" + std::string(path) + "': " + raster.error);
      return nullptr;
    }
    return FromSurface(path, raster.surface.get(), raster.size, raster.pivot);
  }
  if (auto png = resolver_(path, ".png")) {
    SurfacePtr surface(IMG_Load(png->string().c_str()));
    if (!surface) {
      Log::Warning("Picture '" + std::string(path) + "': " + IMG_GetError());
      return nullptr;
    }
    // pixelsPerUnit_ plays no part for a PNG: 250 pixels are 2.5 world units at any setting.
    const Vector2 size{static_cast<float>(surface->w) / kArtUnitsPerWorldUnit,
                       static_cast<float>(surface->h) / kArtUnitsPerWorldUnit};
    return FromSurface(path, surface.get(), size, {0.5f, 0.5f});
  }
  Log::Warning("Picture '" + std::string(path) + "' not found (tried .svg and .png)");
  return nullptr;
}

}  // namespace engine
