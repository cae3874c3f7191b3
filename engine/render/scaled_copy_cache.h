#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <unordered_map>

#include "engine/render/sdl_handles.h"

namespace engine {

// Pictures drawn at another size than their own, copied once at that size. SDL's software
// renderer stretches a blended picture pixel by pixel in its slowest path on every draw (the
// screens' panels at any window size but 1280 x 720), where a copy at the drawn size blends in
// its fast path. The copy is made with the same nearest-pixel stretch, so the picture drawn is
// the same. Used by the software renderer only; the copies belong to the SDL renderer and the
// cache must be destroyed before it.
class ScaledCopyCache {
 public:
  explicit ScaledCopyCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ScaledCopyCache(const ScaledCopyCache&) = delete;
  ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

  // `source` at w x h pixels, or null when no copy is kept: a size is copied the second time it
  // is asked for, so a picture that changes size every frame (a pop-in tween) is drawn stretched
  // as before and costs no copies. The source's colour, alpha and blend settings are left as
  // they were; the copy blends.
  SDL_Texture* Get(SDL_Texture* source, int w, int h);

  std::size_t size() const { return copies_.size(); }
  std::size_t pixels() const { return pixels_; }

  // Past this many pixels of copies (32 MB) the cache starts over.
  static constexpr std::size_t kMaxPixels = std::size_t{8} << 20;

 private:
  struct Key {
    SDL_Texture* source = nullptr;
    int w = 0;
    int h = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      const auto p = reinterpret_cast<std::size_t>(k.source);
      return p ^ (static_cast<std::size_t>(k.w) * 0x9e3779b1u) ^
             (static_cast<std::size_t>(k.h) << 17);
    }
  };

  TexturePtr MakeCopy(SDL_Texture* source, int w, int h);

  SDL_Renderer* renderer_;
  std::unordered_map<Key, TexturePtr, KeyHash> copies_;
  // What was asked for lately, one key per slot (no allocation while sizes keep changing).
  std::array<Key, 256> asked_{};
  std::size_t pixels_ = 0;
};

}  // namespace engine
