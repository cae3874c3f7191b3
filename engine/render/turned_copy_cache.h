#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/sdl_handles.h"

namespace engine {

// Large turned pictures kept turned (software renderer). SDL's software renderer fills a turned
// textured quad pixel by pixel through its slow triangle path; a big one (an aircraft, an aura)
// costs milliseconds every frame. A picture drawn the same size at the same angle on two frames
// running (a plane flying straight, a tank standing still) is copied turned once and blended
// from that copy afterwards through SDL's fast copy. The copy sits on whole pixels, so a
// picture moving by a fraction of a pixel lands within a pixel of where the quad would have
// put it. The copies belong to the SDL renderer: destroy the cache first.
class TurnedCopyCache {
 public:
  explicit TurnedCopyCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  TurnedCopyCache(const TurnedCopyCache&) = delete;
  TurnedCopyCache& operator=(const TurnedCopyCache&) = delete;

  // Draws `texture` on `quad` (corners in order, a parallelogram), tinted by `col`, from a copy
  // when one is kept or can be made now; false when the caller should draw the quad itself
  // (a small picture, one seen at this size and angle for the first time, one too large).
  // Leaves the texture's colour, alpha and blend settings changed, as drawing does.
  bool Draw(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_Color col);

  std::size_t size() const { return copies_.size(); }

  // Pictures covering fewer pixels than this are drawn directly: the quad is cheap.
  static constexpr int kMinPixels = 128 * 128;
  static constexpr int kLargest = 2048;
  // Past this many pixels of copies (16 MB) the cache starts over.
  static constexpr std::size_t kMaxPixels = std::size_t{4} << 20;

 private:
  struct Key {
    SDL_Texture* texture = nullptr;
    // The quad's two edges from its first corner and its first corner's texture position, in
    // eighths of a pixel: the same for a picture that only moved.
    std::int32_t edges[4] = {};
    std::int32_t uv = 0;
    bool operator==(const Key& other) const {
      return texture == other.texture && uv == other.uv && edges[0] == other.edges[0] &&
             edges[1] == other.edges[1] && edges[2] == other.edges[2] &&
             edges[3] == other.edges[3];
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  struct Copy {
    TexturePtr texture;
    int w = 0;
    int h = 0;
    float offsetX = 0.0f;  // the first corner's place in the copy
    float offsetY = 0.0f;
  };

  bool MakeCopy(SDL_Texture* texture, const SDL_Vertex (&quad)[4], Copy& copy);

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  // What was asked for lately, one key per slot (no allocation while nothing repeats).
  std::array<Key, 256> asked_{};
  std::size_t pixels_ = 0;
};

}  // namespace engine
