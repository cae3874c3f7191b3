/*
 * Hands out copies of a texture already stretched to a requested size. Get looks in the map of
 * copies, then in a small table of recent requests, and calls MakeCopy once the same source and
 * size are asked for again. A null result leaves the stretching to the caller.
 */
#include "engine/render/scaled_copy_cache.h"

namespace engine {

SDL_Texture* ScaledCopyCache::Get(SDL_Texture* source, int w, int h) {
  if (source == nullptr || w <= 0 || h <= 0) return nullptr;
  const Key key{source, w, h};
  if (auto it = copies_.find(key); it != copies_.end()) return it->second.get();
  // Keys that hash to the same slot displace each other, which just delays a copy until two
  // requests meet in the slot.
  Key& asked = asked_[KeyHash{}(key) % asked_.size()];
  if (!(asked == key)) {
    asked = key;  // first sight: drawn stretched
    return nullptr;
  }
  asked = Key{};
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (pixels > kMaxPixels) return nullptr;
  // Clearing destroys the copies, so pointers returned by earlier calls end here.
  if (pixels_ + pixels > kMaxPixels) {
    copies_.clear();
    pixels_ = 0;
  }
  TexturePtr copy = MakeCopy(source, w, h);
  if (!copy) return nullptr;
  SDL_Texture* result = copy.get();
  copies_.emplace(key, std::move(copy));
  pixels_ += pixels;
  return result;
}

TexturePtr ScaledCopyCache::MakeCopy(SDL_Texture* source, int w, int h) {
  TexturePtr copy(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!copy) return nullptr;
  SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_GetTextureBlendMode(source, &mode);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  bool made = SDL_SetRenderTarget(renderer_, copy.get()) == 0;
  if (made) {
    // With neutral tint and no blending the copy receives the source's own pixels, alpha included;
    // the saved settings go back even when the copy fails.
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    made = SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, previous);
  }
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetTextureBlendMode(source, mode);
  if (!made) return nullptr;
  return copy;
}

}  // namespace engine
