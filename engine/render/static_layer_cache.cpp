/*
 * Keeps still sprites drawn in square chunks of a pixel grid fixed to the world origin, so a frame
 * can copy chunks instead of drawing those sprites again. Update must run first: it compares the
 * draw list with the entry kept for each slot and marks stale the chunks that a change touches.
 * Draw then finds a chunk for each grid cell in view, rebuilds stale ones through the renderer's
 * DrawSprite and copies them to the frame. An entry whose sequence is 0 tracks nothing.
 */
#include "engine/render/static_layer_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/picture.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr int kS = StaticLayerCache::kChunkPixels;

bool SameLook(const Sprite& a, const Sprite& b) {
  return a.picture == b.picture && a.position == b.position && a.rotation == b.rotation &&
         a.scale == b.scale && a.pivot == b.pivot && a.tint == b.tint && a.alpha == b.alpha &&
         a.material == b.material && a.shadowOffset == b.shadowOffset &&
         a.shadowOpacity == b.shadowOpacity && a.sort.sortingLayer == b.sort.sortingLayer &&
         a.sort.order == b.sort.order;
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Rounds down where plain division rounds toward zero, so pixels left of or above the origin get
// negative cells: with b = 256, -1 gives -1 and -257 gives -2. b must be positive.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

SDL_Rect StaticLayerCache::BoundsOf(const Sprite& s) const {
  // The circle around the pivot that holds the whole picture (the pivot may sit anywhere in
  // it), plus a pixel for rounding, in the chunk grid's pixels: x right, y down from the origin.
  Vector2 at = s.position;
  if (s.material == Material::Shadow) at += s.shadowOffset;
  const float w = s.picture->size.x * std::fabs(s.scale.x);
  const float h = s.picture->size.y * std::fabs(s.scale.y);
  // The diagonal covers any rotation: a 3 x 4 picture at 10 pixels per unit reaches 5 * 10 + 2 =
  // 52 pixels each way.
  const float reach = std::sqrt(w * w + h * h) * pixelsPerUnit_ + 2.0f;
  const float gx = at.x * pixelsPerUnit_;
  const float gy = -at.y * pixelsPerUnit_;
  const int x0 = static_cast<int>(std::floor(gx - reach));
  const int y0 = static_cast<int>(std::floor(gy - reach));
  const int x1 = static_cast<int>(std::ceil(gx + reach));
  const int y1 = static_cast<int>(std::ceil(gy + reach));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Only marks chunks; a marked one is redrawn when Draw next needs it.
void StaticLayerCache::Invalidate(const SDL_Rect& bounds) {
  for (Chunk& c : chunks_) {
    if (c.valid && Overlaps(bounds, SDL_Rect{c.cx * kS, c.cy * kS, kS, kS})) c.valid = false;
  }
}

void StaticLayerCache::Update(const DrawList& list, const Camera& camera, Color background,
                              SortKey cut) {
  if (cut.sortingLayer != cut_.sortingLayer || cut.order != cut_.order) {
    // Rebuilt only if some still sprite is held under one cut and not the other.
    for (const Entry& e : entries_) {
      if (e.sequence != 0 && Holds(e.sprite, cut) != Holds(e.sprite, cut_)) {
        for (Chunk& c : chunks_) c.valid = false;
        break;
      }
    }
    cut_ = cut;
  }
  const float ppu = camera.pixelsPerUnit();
  const std::uint64_t replaced = renderer_.pictures().replacements();
  if (ppu != pixelsPerUnit_ || !(background == background_) || replaced != pictureReplacements_) {
    // Another zoom or background, or pictures replaced (a kept address may now be another
    // picture's): every chunk and every bound is stale.
    pixelsPerUnit_ = ppu;
    background_ = background;
    pictureReplacements_ = replaced;
    // With no entry tracked, the loop below records each still sprite afresh, with bounds at the
    // new scale.
    for (Entry& e : entries_) e.sequence = 0;
    for (Chunk& c : chunks_) c.valid = false;
  }
  if (entries_.size() < list.spriteSlots()) entries_.resize(list.spriteSlots());
  std::uint32_t next = 0;  // slots below this were visited
  // Relies on sprites arriving in rising slot order: after slot 2, a visit to slot 5 means 3 and 4
  // are free.
  list.ForEachSprite([&](DrawHandle h, std::uint64_t sequence, const Sprite& s) {
    for (; next < h.index; ++next) {  // free slots: what was tracked there is gone
      Entry& gone = entries_[next];
      if (gone.sequence != 0) {
        Invalidate(gone.bounds);
        gone.sequence = 0;
      }
    }
    next = h.index + 1;
    Entry& e = entries_[h.index];
    const bool tracked = s.still && s.visible && s.picture != nullptr;
    // A changed sprite invalidates its old bounds here and its new ones below, so it vanishes from
    // where it was and appears where it is. A new sequence in the slot counts as another sprite
    // even if it looks the same.
    if (e.sequence != 0 && (!tracked || e.sequence != sequence || !SameLook(e.sprite, s))) {
      Invalidate(e.bounds);
      e.sequence = 0;
    }
    if (tracked && e.sequence == 0) {
      e.sequence = sequence;
      e.sprite = s;
      e.bounds = BoundsOf(s);
      Invalidate(e.bounds);
    }
  });
  for (; next < entries_.size(); ++next) {
    Entry& gone = entries_[next];
    if (gone.sequence != 0) {
      Invalidate(gone.bounds);
      gone.sequence = 0;
    }
  }
}

// Returns the cell's chunk if it has one, else a new texture while under capacity, else the least
// recently used chunk, marked stale. Chunks already used this frame are not taken over; if all are
// in use, the pool grows past capacity. Null means no texture could be made.
StaticLayerCache::Chunk* StaticLayerCache::Acquire(int cx, int cy, std::size_t capacity) {
  Chunk* oldest = nullptr;
  for (Chunk& c : chunks_) {
    if (c.texture && c.cx == cx && c.cy == cy) return &c;
    if (c.lastUsed != frame_ && (oldest == nullptr || c.lastUsed < oldest->lastUsed)) oldest = &c;
  }
  if (chunks_.size() < capacity || oldest == nullptr) {
    TexturePtr texture(SDL_CreateTexture(renderer_.sdl(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, kS, kS));
    if (!texture) return nullptr;
    chunks_.push_back(Chunk{std::move(texture), cx, cy, false, 0});
    return &chunks_.back();
  }
  oldest->cx = cx;
  oldest->cy = cy;
  oldest->valid = false;
  return oldest;
}

void StaticLayerCache::Build(Chunk& chunk) {
  const SDL_Rect area{chunk.cx * kS, chunk.cy * kS, kS, kS};
  building_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.sequence != 0 && Holds(e.sprite, cut_) && Overlaps(e.bounds, area)) {
      building_.push_back(i);
    }
  }
  std::sort(building_.begin(), building_.end(), [this](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    if (x.sprite.sort.sortingLayer != y.sprite.sort.sortingLayer)
      return x.sprite.sort.sortingLayer < y.sprite.sort.sortingLayer;
    if (x.sprite.sort.order != y.sprite.sort.order)
      return x.sprite.sort.order < y.sprite.sort.order;
    return x.sequence < y.sequence;
  });
  // A camera whose pixels are the chunk's: grid pixel (area.x, area.y) is its top left.
  const float side = static_cast<float>(kS);
  Camera view(kS, kS, side / pixelsPerUnit_);
  // The centre lies half a side in, with y negated because the grid runs down: for a side of 256
  // at 64 pixels per unit, cell (1, 0) centres on (6, -2).
  view.SetPosition({(static_cast<float>(area.x) + side * 0.5f) / pixelsPerUnit_,
                    -(static_cast<float>(area.y) + side * 0.5f) / pixelsPerUnit_});
  renderer_.BeginTarget(chunk.texture.get());
  SDL_Renderer* r = renderer_.sdl();
  // The background is part of the chunk because Draw copies chunks without blending.
  SDL_SetRenderDrawColor(r, ToByte(background_.r), ToByte(background_.g), ToByte(background_.b),
                         ToByte(background_.a));
  SDL_RenderClear(r);
  // Sprites drawn into a chunk are kept out of the frame's counts.
  const DrawStats counted = renderer_.stats_;
  for (std::size_t i : building_) renderer_.DrawSprite(entries_[i].sprite, view);
  renderer_.stats_ = counted;
  renderer_.BeginTarget(nullptr);
  chunk.valid = true;
  ++built_;
}

bool StaticLayerCache::Draw(const Camera& camera) {
  ++frame_;
  built_ = 0;
  copied_ = 0;
  const Vector2 origin = camera.WorldToPixel({0.0f, 0.0f});
  const int ox = static_cast<int>(std::lround(origin.x));
  const int oy = static_cast<int>(std::lround(origin.y));
  // Cells holding the first and last screen pixels: with ox = 100, a side of 256 and a width of
  // 640, columns run from -1 to 2.
  const int cx0 = FloorDiv(-ox, kS);
  const int cy0 = FloorDiv(-oy, kS);
  const int cx1 = FloorDiv(camera.screenWidth() - 1 - ox, kS);
  const int cy1 = FloorDiv(camera.screenHeight() - 1 - oy, kS);
  // One spare cell on each side of the view, so 4 x 3 visible cells allow 6 x 5 = 30 chunks and a
  // small scroll can reuse earlier ones.
  const auto capacity = static_cast<std::size_t>((cx1 - cx0 + 3) * (cy1 - cy0 + 3));
  SDL_Renderer* r = renderer_.sdl();
  for (int cy = cy0; cy <= cy1; ++cy) {
    for (int cx = cx0; cx <= cx1; ++cx) {
      Chunk* chunk = Acquire(cx, cy, capacity);
      // No chunk has been copied to the frame at this point.
      if (chunk == nullptr) return false;
      chunk->lastUsed = frame_;
      if (!chunk->valid) Build(*chunk);
    }
  }
  // Copied after every build, so the frame is whole even when building failed half-way.
  for (const Chunk& c : chunks_) {
    if (c.lastUsed != frame_) continue;
    const SDL_Rect dst{c.cx * kS + ox, c.cy * kS + oy, kS, kS};
    SDL_SetTextureBlendMode(c.texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture.get(), 255);
    SDL_RenderCopy(r, c.texture.get(), nullptr, &dst);
    ++copied_;
  }
  return true;
}

// Forgetting the entries along with the textures makes the next Update record the sprites again.
void StaticLayerCache::Release() {
  chunks_.clear();
  for (Entry& e : entries_) e.sequence = 0;
}

}  // namespace engine
