#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/picture.h"

namespace engine {

class Resources;

// Maps a resource path plus one extension (".svg") to an existing file, or nothing.
using PictureResolver = std::function<std::optional<std::filesystem::path>(
    std::string_view path, std::string_view extension)>;

// Files directly under `root`: root / (path + extension).
PictureResolver FolderResolver(std::filesystem::path root);
// Through the engine's resource loader (its asset folder and rules).
PictureResolver ResourcesResolver(Resources& resources);

// The pictures of one renderer, loaded by resource path ("Images/Ch/trail_1") and kept for the
// cache's life. SVG is tried first, then PNG. A path that finds nothing, or a broken file, is
// logged once and cached as missing. Pictures are owned by the cache and their addresses stay
// valid until it is destroyed; the cache must be destroyed before its SDL renderer.
class PictureCache {
 public:
  // `pixelsPerUnit`: the resolution SVG art is rasterised at (about the screen's pixels per world
  // unit: 1080 / 20 = 54 for a full-HD window).
  PictureCache(SDL_Renderer* renderer, PictureResolver resolver, float pixelsPerUnit = 64.0f);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture for `path`, or null when there is none.
  const Picture* Get(std::string_view path);
  // A picture made from a surface (straight alpha) under `name`; replaces an earlier one.
  const Picture* Add(std::string_view name, SDL_Surface* surface, float pixelsPerUnit,
                     Vector2 pivot = {0.5f, 0.5f});

  float pixelsPerUnit() const { return pixelsPerUnit_; }
  std::size_t size() const { return pictures_.size(); }
  void Clear() {
    pictures_.clear();
    ++replacements_;
  }
  // Counts the times pictures were dropped (Clear) or replaced (Add under a name in use): a
  // picture address kept from before may now belong to another picture.
  std::uint64_t replacements() const { return replacements_; }

 private:
  std::unique_ptr<Picture> Load(std::string_view path);
  std::unique_ptr<Picture> FromSurface(std::string_view path, SDL_Surface* surface, Vector2 size,
                                       Vector2 pivot);

  SDL_Renderer* renderer_;
  PictureResolver resolver_;
  float pixelsPerUnit_;
  std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;  // null: missing
  std::uint64_t replacements_ = 0;
};

}  // namespace engine
