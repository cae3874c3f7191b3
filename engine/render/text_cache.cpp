/*
 * Draws strings through SDL_ttf into textures and stores them in a map, so that a repeated request
 * costs one lookup. With no usable font the object still works as an empty cache whose Get returns
 * null. The single font is shared by all sizes, so each render sets size and outline before
 * drawing.
 */
#include "engine/render/text_cache.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, const std::filesystem::path& fontFile,
                     std::size_t capacity)
    : renderer_(renderer), capacity_(std::max<std::size_t>(1, capacity)) {
  if (fontFile.empty()) return;  // text labels are not wanted
  // TTF_Init counts its calls, so every cache pairs one with the TTF_Quit of its destructor.
  if (TTF_Init() != 0) {
    Log::Warning(std::string("Text: TTF_Init failed (") + TTF_GetError() + ")");
    return;
  }
  ttfStarted_ = true;
  font_ = TTF_OpenFont(fontFile.string().c_str(), 24);
  if (!font_) {
    Log::Warning("Text: cannot open font '" + fontFile.filename().string() + "' (" +
                 TTF_GetError() + ")");
  }
}

TextCache::~TextCache() {
  cache_.clear();
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

const TextTexture* TextCache::Get(std::string_view text, int pixelSize, bool outline) {
  if (!font_ || text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 6, 256);
  key_.assign(text);
  key_ += '\x1f';
  key_ += std::to_string(pixelSize);
  key_ += outline ? 'o' : '-';
  auto it = cache_.find(key_);
  if (it != cache_.end()) return it->second.texture ? &it->second : nullptr;
  // Emptying the map destroys every texture in it, which is why a pointer from an earlier Get
  // cannot be kept across this call.
  if (cache_.size() >= capacity_) cache_.clear();
  // A failed render is stored as well, with a null texture, so the same string is not tried again
  // until the cache is emptied.
  TextTexture rendered = Render(std::string(text), pixelSize, outline);
  auto [slot, inserted] = cache_.emplace(key_, std::move(rendered));
  (void)inserted;
  return slot->second.texture ? &slot->second : nullptr;
}

TextTexture TextCache::Render(const std::string& text, int pixelSize, bool outline) {
  TextTexture out;
  TTF_SetFontSize(font_, pixelSize);
  TTF_SetFontOutline(font_, 0);
  SurfacePtr glyphs(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!glyphs) return out;
  SurfacePtr composed;
  if (outline) {
    // Size 24 gives a border of 2 pixels, and sizes below 24 give 1. The outlined surface extends
    // by the border on each side, so the glyphs are shifted by it to sit centred in their rim.
    const int border = std::max(1, pixelSize / 12);
    TTF_SetFontOutline(font_, border);
    SurfacePtr rim(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{20, 20, 28, 220}));
    TTF_SetFontOutline(font_, 0);
    if (rim) {
      SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect at{border, border, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs.get(), nullptr, rim.get(), &at);
      composed = std::move(rim);
    }
  }
  if (!composed) composed = std::move(glyphs);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, composed.get());
  if (!texture) return out;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  out.texture.reset(texture);
  out.width = composed->w;
  out.height = composed->h;
  return out;
}

}  // namespace engine
