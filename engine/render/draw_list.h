#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/color.h"
#include "engine/render/particle_burst.h"
#include "engine/render/trail.h"

namespace engine {

struct Picture;

enum class Material {
  Normal,
  // A dark translucent silhouette of the picture, moved by `shadowOffset`: a drop shadow.
  Shadow,
};

// Everything a draw item has for its place in the picture. Items are drawn by sorting layer, then
// order inside the layer, then insertion (an item added later is drawn on top of an earlier one
// with the same layer and order).
struct SortKey {
  int sortingLayer = 0;
  int order = 0;
};

struct Sprite {
  const Picture* picture = nullptr;  // not owned; null draws nothing
  Vector2 position{};                // world units: where the pivot sits
  float rotation = 0.0f;             // degrees counter-clockwise
  Vector2 scale{1.0f, 1.0f};         // a negative scale mirrors the picture
  std::optional<Vector2> pivot;      // fractions (0,0 bottom left); the picture's own when unset
  Color tint = colors::kWhite;       // multiplies the picture's colours
  float alpha = 1.0f;                // multiplies the tint's alpha
  Material material = Material::Normal;
  Vector2 shadowOffset{0.12f, -0.12f};  // world units, for Material::Shadow
  float shadowOpacity = 0.35f;          // for Material::Shadow
  SortKey sort{};
  bool visible = true;
  // Never moves and seldom changes (ground tiles, walls). On the software renderer still sprites
  // are composited once into cached chunks and copied from there; any change to one is noticed
  // and redrawn, but each change costs a rebuild of the chunks under it.
  bool still = false;
};

struct TextLabel {
  std::string text;     // UTF-8
  Vector2 position{};   // world units: the centre of the text
  float height = 0.4f;  // world units of the font size
  Color color = colors::kWhite;
  float alpha = 1.0f;
  bool outline = true;  // a thin dark outline keeps it readable on any ground
  SortKey sort{};
  bool visible = true;
};

struct ParticleItem {
  ParticleBurst burst;
  SortKey sort{};
  bool visible = true;
};

struct TrailItem {
  Trail trail;
  SortKey sort{};
  bool visible = true;
};

enum class DrawKind : std::uint8_t { Sprite, Text, Particles, Trail };

// A handle to one item of a draw list. Stable until the item is removed; a removed handle's slot
// is reused by a later item of the same kind.
struct DrawHandle {
  DrawKind kind = DrawKind::Sprite;
  std::uint32_t index = 0;
  constexpr bool operator==(const DrawHandle&) const = default;
};

// The retained list of what the world shows. The scene layer adds an item when an object starts
// showing, changes its fields as the object moves, and removes it when the object is hidden; the
// renderer draws the whole list every frame in sorted order.
class DrawList {
 public:
  DrawHandle Add(Sprite sprite);
  DrawHandle Add(TextLabel label);
  DrawHandle Add(ParticleItem particles);
  DrawHandle Add(TrailItem trail);
  // The handle must be live.
  void Remove(DrawHandle handle);
  bool Contains(DrawHandle handle) const;
  void Clear();

  // Access by handle; the handle must be live and of the matching kind.
  Sprite& sprite(DrawHandle h) { return sprites_.at(Of(h, DrawKind::Sprite)).value; }
  const Sprite& sprite(DrawHandle h) const { return sprites_.at(Of(h, DrawKind::Sprite)).value; }
  TextLabel& text(DrawHandle h) { return texts_.at(Of(h, DrawKind::Text)).value; }
  const TextLabel& text(DrawHandle h) const { return texts_.at(Of(h, DrawKind::Text)).value; }
  ParticleItem& particles(DrawHandle h) { return particles_.at(Of(h, DrawKind::Particles)).value; }
  const ParticleItem& particles(DrawHandle h) const {
    return particles_.at(Of(h, DrawKind::Particles)).value;
  }
  TrailItem& trail(DrawHandle h) { return trails_.at(Of(h, DrawKind::Trail)).value; }
  const TrailItem& trail(DrawHandle h) const { return trails_.at(Of(h, DrawKind::Trail)).value; }

  // Ages every particle burst and trail by `dt` seconds of game time.
  void Advance(float dt);

  // Live, visible items in drawing order, written into `out` (reused; allocates only to grow).
  void SortedItems(std::vector<DrawHandle>& out) const;
  // The same, less the sprites and labels wholly outside the world rectangle viewMin..viewMax
  // (culled before sorting, so only what can show is sorted). A sprite counts by the circle
  // around its pivot that holds its whole picture, a label by a generous box around its
  // centre. Returns the number of sprites culled.
  std::size_t SortedItems(std::vector<DrawHandle>& out, Vector2 viewMin, Vector2 viewMax) const;
  std::size_t size() const;

  // Every live sprite in slot order: f(handle, insertion number, sprite). The insertion number
  // orders items of equal layer and order, as drawing does.
  template <class F>
  void ForEachSprite(F&& f) const {
    for (std::uint32_t i = 0; i < sprites_.slots.size(); ++i) {
      const auto& slot = sprites_.slots[i];
      if (slot.sequence != 0) f(DrawHandle{DrawKind::Sprite, i}, slot.sequence, slot.value);
    }
  }
  // Sprite handles stay below this.
  std::size_t spriteSlots() const { return sprites_.slots.size(); }

 private:
  [[noreturn]] static void ThrowNotLive(DrawHandle h);
  [[noreturn]] static void ThrowWrongKind(DrawHandle h);
  static DrawHandle Of(DrawHandle h, DrawKind kind) {
    if (h.kind != kind) ThrowWrongKind(h);
    return h;
  }

  template <class T>
  struct Slot {
    T value;
    std::uint64_t sequence = 0;  // insertion number; 0 = free
  };
  template <class T>
  struct Slots {
    std::vector<Slot<T>> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    Slot<T>& at(DrawHandle h) {
      if (h.index >= slots.size() || slots[h.index].sequence == 0) ThrowNotLive(h);
      return slots[h.index];
    }
    const Slot<T>& at(DrawHandle h) const {
      if (h.index >= slots.size() || slots[h.index].sequence == 0) ThrowNotLive(h);
      return slots[h.index];
    }
    std::uint32_t Add(T value, std::uint64_t sequence);
    void Remove(std::uint32_t index);
    void Clear();
  };
  struct SortEntry {
    int layer;
    int order;
    std::uint64_t sequence;
    DrawHandle handle;
  };

  std::uint64_t nextSequence_ = 1;
  Slots<Sprite> sprites_;
  Slots<TextLabel> texts_;
  Slots<ParticleItem> particles_;
  Slots<TrailItem> trails_;
  mutable std::vector<SortEntry> sortBuffer_;

  void SortAndWrite(std::vector<DrawHandle>& out) const;
};

}  // namespace engine
