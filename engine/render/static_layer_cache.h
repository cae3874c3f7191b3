#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_handles.h"

namespace engine {

class Renderer;

// The still sprites of a draw list (`Sprite::still`: the arena's ground and walls) composited
// once into square chunk textures of kChunkPixels, so that a frame copies a dozen or so chunks
// instead of hundreds of tiles.
//
// Chunks sit on a grid fixed in the world at the current zoom (pixels per unit); a frame copies
// them at the view's offset rounded to whole pixels, so the still layer is drawn exactly as a
// camera moved by under half a pixel onto the pixel grid would draw it, and the same chunk serves
// every frame while the view scrolls. A chunk holds the frame's background under its sprites and
// is opaque.
//
// Every frame `Update` compares each still sprite with the copy it kept: one added, removed,
// hidden, moved or changed in any field marks the chunks under its old and new place for a
// rebuild, whoever changed it. A zoom or background change, or a picture replaced in the
// renderer's cache, rebuilds all. Textures come from a
// pool sized to the view plus a ring around it, reused least recently used first, so a steady or
// scrolling view allocates nothing.
class StaticLayerCache {
 public:
  static constexpr int kChunkPixels = 256;

  explicit StaticLayerCache(Renderer& renderer) : renderer_(renderer) {}
  StaticLayerCache(const StaticLayerCache&) = delete;
  StaticLayerCache& operator=(const StaticLayerCache&) = delete;

  // Whether chunks built for `cut` hold sprite `s`: a still sprite sorting below the cut.
  static bool Holds(const Sprite& s, SortKey cut) {
    return s.still && (s.sort.sortingLayer < cut.sortingLayer ||
                       (s.sort.sortingLayer == cut.sortingLayer && s.sort.order < cut.order));
  }

  // Catches up with the list's still sprites (see above). Chunks hold the still sprites sorting
  // below `cut` (the first other item drawn); a new cut rebuilds them only when a still sprite
  // lies between the old and the new.
  void Update(const DrawList& list, const Camera& camera, Color background, SortKey cut);
  // Copies the chunks covering the frame onto it, building those that need it, as `camera` sees
  // them (unturned). False when no chunk texture can be made: draw the still sprites directly.
  bool Draw(const Camera& camera);
  // Drops every chunk texture (they belong to the SDL renderer).
  void Release();

  // Chunk textures made so far; chunks (re)built and copied by the last Draw.
  std::size_t textureCount() const { return chunks_.size(); }
  int builtLastDraw() const { return built_; }
  int copiedLastDraw() const { return copied_; }

 private:
  struct Entry {
    std::uint64_t sequence = 0;  // 0: no still sprite tracked in this slot
    Sprite sprite;
    SDL_Rect bounds{};  // pixels of the chunk grid it may touch
  };
  struct Chunk {
    TexturePtr texture;
    int cx = 0;
    int cy = 0;
    bool valid = false;
    std::uint64_t lastUsed = 0;
  };

  SDL_Rect BoundsOf(const Sprite& s) const;
  void Invalidate(const SDL_Rect& bounds);
  Chunk* Acquire(int cx, int cy, std::size_t capacity);
  void Build(Chunk& chunk);

  Renderer& renderer_;
  std::vector<Entry> entries_;  // by sprite slot
  std::vector<Chunk> chunks_;
  std::vector<std::size_t> building_;  // entries of the chunk being built, in drawing order
  float pixelsPerUnit_ = 0.0f;
  std::uint64_t pictureReplacements_ = 0;
  SortKey cut_{};
  Color background_{};
  std::uint64_t frame_ = 0;
  int built_ = 0;
  int copied_ = 0;
};

}  // namespace engine
