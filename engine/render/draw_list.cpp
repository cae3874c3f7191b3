/*
 * Stores draw items in one slot array per kind and turns them into a single sorted list of handles
 * for drawing. Adding an item takes a number from a counter shared by the four kinds; that number
 * marks the slot as in use and later breaks ties between items of equal layer and order, even
 * across kinds. Removal zeroes the number and queues the slot for reuse, so every walk over the
 * slots has to skip zeros. Both sorting functions gather entries in a shared scratch buffer and
 * finish in the same sort step.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"
#include "engine/render/picture.h"

namespace engine {

void DrawList::ThrowNotLive(DrawHandle h) {
  throw Error("Draw handle " + std::to_string(h.index) + " is not live");
}

void DrawList::ThrowWrongKind(DrawHandle h) {
  throw Error("Draw handle " + std::to_string(h.index) + " is of another kind of item");
}

// Reuses the most recently freed slot before growing the array: after removing 2 and then 5, the
// next item gets index 5. The sequence must not be 0, as that marks a free slot. Growing may move
// the items, so references obtained through a handle don't outlast an Add of the same kind.
template <class T>
std::uint32_t DrawList::Slots<T>::Add(T value, std::uint64_t sequence) {
  ++live;
  if (!free.empty()) {
    const std::uint32_t index = free.back();
    free.pop_back();
    slots[index] = Slot<T>{std::move(value), sequence};
    return index;
  }
  slots.push_back(Slot<T>{std::move(value), sequence});
  return static_cast<std::uint32_t>(slots.size() - 1);
}

template <class T>
void DrawList::Slots<T>::Remove(std::uint32_t index) {
  // Checked before the index is queued: an index queued twice would be given to two items.
  if (index >= slots.size() || slots[index].sequence == 0) {
    throw Error("Draw handle " + std::to_string(index) + " removed twice or never added");
  }
  // The value itself stays in the slot until a later Add overwrites it, so whatever it owns is
  // released only then or on Clear.
  slots[index].sequence = 0;
  free.push_back(index);
  --live;
}

template <class T>
void DrawList::Slots<T>::Clear() {
  slots.clear();
  free.clear();
  live = 0;
}

DrawHandle DrawList::Add(Sprite sprite) {
  return {DrawKind::Sprite, sprites_.Add(std::move(sprite), nextSequence_++)};
}
DrawHandle DrawList::Add(TextLabel label) {
  return {DrawKind::Text, texts_.Add(std::move(label), nextSequence_++)};
}
DrawHandle DrawList::Add(ParticleItem particles) {
  return {DrawKind::Particles, particles_.Add(std::move(particles), nextSequence_++)};
}
DrawHandle DrawList::Add(TrailItem trail) {
  return {DrawKind::Trail, trails_.Add(std::move(trail), nextSequence_++)};
}

void DrawList::Remove(DrawHandle h) {
  switch (h.kind) {
    case DrawKind::Sprite:
      sprites_.Remove(h.index);
      break;
    case DrawKind::Text:
      texts_.Remove(h.index);
      break;
    case DrawKind::Particles:
      particles_.Remove(h.index);
      break;
    case DrawKind::Trail:
      trails_.Remove(h.index);
      break;
  }
}

// Tests without throwing whether the slot is in use. An old handle whose slot has been refilled
// also gives true.
bool DrawList::Contains(DrawHandle h) const {
  auto live = [&h](const auto& s) {
    return h.index < s.slots.size() && s.slots[h.index].sequence != 0;
  };
  switch (h.kind) {
    case DrawKind::Sprite:
      return live(sprites_);
    case DrawKind::Text:
      return live(texts_);
    case DrawKind::Particles:
      return live(particles_);
    case DrawKind::Trail:
      return live(trails_);
  }
  return false;
}

// Indices start again at 0 afterwards, so handles from before must be dropped. The insertion
// counter keeps running.
void DrawList::Clear() {
  sprites_.Clear();
  texts_.Clear();
  particles_.Clear();
  trails_.Clear();
}

std::size_t DrawList::size() const {
  return sprites_.live + texts_.live + particles_.live + trails_.live;
}

// Hidden items age too, since only the slot's use is tested and not `visible`.
void DrawList::Advance(float dt) {
  for (auto& s : particles_.slots) {
    if (s.sequence != 0) s.value.burst.Advance(dt);
  }
  for (auto& s : trails_.slots) {
    if (s.sequence != 0) s.value.trail.Advance(dt);
  }
}

void DrawList::SortedItems(std::vector<DrawHandle>& out) const {
  sortBuffer_.clear();
  auto collect = [this](const auto& slots, DrawKind kind) {
    for (std::uint32_t i = 0; i < slots.slots.size(); ++i) {
      const auto& s = slots.slots[i];
      if (s.sequence == 0 || !s.value.visible) continue;
      sortBuffer_.push_back({s.value.sort.sortingLayer, s.value.sort.order, s.sequence, {kind, i}});
    }
  };
  collect(sprites_, DrawKind::Sprite);
  collect(texts_, DrawKind::Text);
  collect(particles_, DrawKind::Particles);
  collect(trails_, DrawKind::Trail);
  SortAndWrite(out);
}

std::size_t DrawList::SortedItems(std::vector<DrawHandle>& out, Vector2 viewMin,
                                  Vector2 viewMax) const {
  sortBuffer_.clear();
  std::size_t culled = 0;
  for (std::uint32_t i = 0; i < sprites_.slots.size(); ++i) {
    const auto& slot = sprites_.slots[i];
    const Sprite& s = slot.value;
    if (slot.sequence == 0 || !s.visible) continue;
    // A sprite without a picture has no size to test, so it stays in the list and is not counted
    // as culled.
    if (s.picture != nullptr) {
      Vector2 at = s.position;
      if (s.material == Material::Shadow) at += s.shadowOffset;
      const float w = s.picture->size.x * std::fabs(s.scale.x);
      const float h = s.picture->size.y * std::fabs(s.scale.y);
      // The full diagonal, not half of it, because the pivot may sit in a corner; it also covers
      // any rotation. A 3 by 4 picture reaches 5 units.
      const float reach = std::sqrt(w * w + h * h);
      if (at.x + reach < viewMin.x || at.y + reach < viewMin.y || at.x - reach > viewMax.x ||
          at.y - reach > viewMax.y) {
        ++culled;
        continue;
      }
    }
    sortBuffer_.push_back({s.sort.sortingLayer, s.sort.order, slot.sequence,
                           {DrawKind::Sprite, i}});
  }
  for (std::uint32_t i = 0; i < texts_.slots.size(); ++i) {
    const auto& slot = texts_.slots[i];
    const TextLabel& t = slot.value;
    if (slot.sequence == 0 || !t.visible) continue;
    // Half a line of text is at most about half a glyph per character wide.
    const float reach = t.height * (1.0f + 0.5f * static_cast<float>(t.text.size()));
    // The text size counts bytes, so multi-byte characters only widen the box. Ten ASCII
    // characters at height 0.4 reach 0.4 * (1 + 5) = 2.4 units. Labels dropped here are left out
    // of the returned count.
    if (t.position.x + reach < viewMin.x || t.position.y + reach < viewMin.y ||
        t.position.x - reach > viewMax.x || t.position.y - reach > viewMax.y) {
      continue;
    }
    sortBuffer_.push_back({t.sort.sortingLayer, t.sort.order, slot.sequence, {DrawKind::Text, i}});
  }
  auto collect = [this](const auto& slots, DrawKind kind) {
    for (std::uint32_t i = 0; i < slots.slots.size(); ++i) {
      const auto& s = slots.slots[i];
      if (s.sequence == 0 || !s.value.visible) continue;
      sortBuffer_.push_back({s.value.sort.sortingLayer, s.value.sort.order, s.sequence, {kind, i}});
    }
  };
  // Particles and trails are not tested against the view; every visible one is kept.
  collect(particles_, DrawKind::Particles);
  collect(trails_, DrawKind::Trail);
  SortAndWrite(out);
  return culled;
}

// Works on the scratch buffer its caller has just filled. As that buffer is a mutable member, two
// sorting calls on one list must not overlap, although they are const.
void DrawList::SortAndWrite(std::vector<DrawHandle>& out) const {
  // Sequences are unique, so this is a total order and the picture never flickers between frames.
  std::sort(sortBuffer_.begin(), sortBuffer_.end(), [](const SortEntry& a, const SortEntry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  out.clear();
  for (const SortEntry& e : sortBuffer_) out.push_back(e.handle);
}

}  // namespace engine
