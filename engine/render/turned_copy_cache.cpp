/*
 * Answers a draw request from a texture that already holds the picture turned, when one matches
 * the quad's shape. On a miss, Draw consults a small table of recent requests: the first request
 * is only noted, and a repeat makes the copy through MakeCopy. MakeCopy renders into the copy and
 * puts the renderer's target and draw state back before Draw blends the result onto the frame.
 * Tint is left out of the key and applied at each draw, so one copy serves every colour.
 */
#include "engine/render/turned_copy_cache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounding lets tiny float differences share a key: 10.0 and 10.05 both give 80, while 10.1 gives
// 81.
std::int32_t Eighths(float v) { return static_cast<std::int32_t>(std::lround(v * 8.0f)); }

// The pixel bounds of the quad's corners.
SDL_FRect Bounds(const SDL_Vertex (&quad)[4]) {
  float x0 = quad[0].position.x;
  float y0 = quad[0].position.y;
  float x1 = x0;
  float y1 = y0;
  for (const SDL_Vertex& v : quad) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::size_t TurnedCopyCache::KeyHash::operator()(const Key& k) const noexcept {
  std::size_t h = reinterpret_cast<std::size_t>(k.texture) * 0x9e3779b97f4a7c15ull;
  for (std::int32_t e : k.edges) h = (h ^ static_cast<std::uint32_t>(e)) * 0x100000001b3ull;
  return h ^ static_cast<std::size_t>(k.uv);
}

bool TurnedCopyCache::Draw(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_Color col) {
  if (texture == nullptr) return false;
  const SDL_FRect bounds = Bounds(quad);
  const float w = bounds.w;
  const float h = bounds.h;
  // Written as a negated >= so that a NaN area is refused too.
  if (!(w * h >= static_cast<float>(kMinPixels)) || w > kLargest || h > kLargest) return false;

  Key key;
  key.texture = texture;
  key.edges[0] = Eighths(quad[1].position.x - quad[0].position.x);
  key.edges[1] = Eighths(quad[1].position.y - quad[0].position.y);
  key.edges[2] = Eighths(quad[3].position.x - quad[0].position.x);
  key.edges[3] = Eighths(quad[3].position.y - quad[0].position.y);
  // Bit 0 marks the right half and bit 1 the lower half, so a mirrored picture with the same edges
  // gets its own copy.
  key.uv = (quad[0].tex_coord.x > 0.5f ? 1 : 0) | (quad[0].tex_coord.y > 0.5f ? 2 : 0);

  auto it = copies_.find(key);
  if (it == copies_.end()) {
    // Keys sharing a slot overwrite each other, which only delays a copy. The requested texture is
    // non-null here, so an empty slot cannot match.
    Key& slot = asked_[KeyHash{}(key) % asked_.size()];
    if (!(slot == key)) {
      slot = key;  // first sight: drawn directly
      return false;
    }
    slot = Key{};
    Copy copy;
    if (!MakeCopy(texture, quad, copy)) return false;
    const std::size_t pixels = static_cast<std::size_t>(copy.w) * static_cast<std::size_t>(copy.h);
    if (pixels_ + pixels > kMaxPixels) {
      copies_.clear();
      pixels_ = 0;
    }
    pixels_ += pixels;
    it = copies_.emplace(key, std::move(copy)).first;
  }
  // If the copy was made with the corner at x = 10.3, offsetX is 0.3; a later corner at 10.9 puts
  // the copy at 10.6, rounded to 11.
  const Copy& copy = it->second;
  // The copy's first corner onto this quad's first corner, on whole pixels.
  const SDL_Rect dst{static_cast<int>(std::lround(quad[0].position.x - copy.offsetX)),
                     static_cast<int>(std::lround(quad[0].position.y - copy.offsetY)), copy.w,
                     copy.h};
  SDL_Texture* turned = copy.texture.get();
  SDL_SetTextureColorMod(turned, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(turned, col.a);
  SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, turned, nullptr, &dst);
  return true;
}

bool TurnedCopyCache::MakeCopy(SDL_Texture* texture, const SDL_Vertex (&quad)[4], Copy& copy) {
  const SDL_FRect bounds = Bounds(quad);
  // Whole-pixel bounds that enclose the quad: 10.3 to 140.2 becomes left 10 and width 131.
  const float left = std::floor(bounds.x);
  const float top = std::floor(bounds.y);
  copy.w = static_cast<int>(std::ceil(bounds.x + bounds.w) - left);
  copy.h = static_cast<int>(std::ceil(bounds.y + bounds.h) - top);
  copy.offsetX = quad[0].position.x - left;
  copy.offsetY = quad[0].position.y - top;
  copy.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, copy.w, copy.h));
  if (!copy.texture) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, copy.texture.get()) != 0) return false;
  SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_Vertex local[4];
  for (int i = 0; i < 4; ++i) {
    local[i] = quad[i];
    local[i].position.x -= left;
    local[i].position.y -= top;
    local[i].color = {255, 255, 255, 255};
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  // Without blending, the picture's colour and alpha are written as they are; blending onto the
  // cleared copy would multiply colour by alpha here and again when the copy is drawn.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const bool drawn = SDL_RenderGeometry(renderer_, texture, local, 4, kQuad, 6) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetRenderDrawBlendMode(renderer_, drawMode);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  SDL_SetTextureBlendMode(copy.texture.get(), SDL_BLENDMODE_BLEND);
  return drawn;
}

}  // namespace engine
