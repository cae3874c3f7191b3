#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/sdl_handles.h"

namespace engine {

// A rendered string: white glyphs (with a dark outline when asked) on transparency, to be tinted
// with a colour modulation when drawn.
struct TextTexture {
  TexturePtr texture;
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// Renders strings with one TrueType font and keeps the results per (text, pixel size, outline).
// Overhead labels change rarely (a name, a level, "120 / 400"), so a cache hit is the norm; when
// more than `capacity` strings are held the cache starts over.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, const std::filesystem::path& fontFile,
            std::size_t capacity = 1024);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when there is no font file or it could not be opened (then Get always returns null).
  bool ready() const { return font_ != nullptr; }
  // The rendered string at `pixelSize` (clamped to 6..256), or null for an empty string or
  // without a font. Valid until the next Get or Clear.
  const TextTexture* Get(std::string_view text, int pixelSize, bool outline);
  std::size_t size() const { return cache_.size(); }
  void Clear() { cache_.clear(); }

 private:
  TextTexture Render(const std::string& text, int pixelSize, bool outline);

  SDL_Renderer* renderer_;
  TTF_Font* font_ = nullptr;
  bool ttfStarted_ = false;
  std::size_t capacity_;
  std::unordered_map<std::string, TextTexture> cache_;
  std::string key_;  // reused lookup key
};

}  // namespace engine
