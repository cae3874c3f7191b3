/*
 * Keeps entities in insertion order, with place_ mapping each slot to a position in members_. Both
 * tables change together, and since slots are unique only within one context, a set must not mix
 * contexts.
 */
#include "engine/ecs/entity_set.h"

#include "engine/ecs/entity.h"

namespace engine::ecs {

bool EntitySet::Add(Entity* entity) {
  const auto slot = static_cast<std::size_t>(entity->slot());
  if (slot >= place_.size()) place_.resize(slot + 1, -1);
  if (place_[slot] >= 0) return false;
  place_[slot] = static_cast<int>(members_.size());
  members_.push_back(entity);
  ++count_;
  return true;
}

bool EntitySet::Remove(Entity* entity) {
  const auto slot = static_cast<std::size_t>(entity->slot());
  if (slot >= place_.size() || place_[slot] < 0) return false;
  members_[static_cast<std::size_t>(place_[slot])] = nullptr;
  place_[slot] = -1;
  --count_;
  while (!members_.empty() && members_.back() == nullptr) members_.pop_back();
  while (first_ < members_.size() && members_[first_] == nullptr) ++first_;
  // Trimming can leave first_ past the end: with three leading holes and one member, removing it
  // empties the array and first_ drops from 3 to 0.
  if (first_ >= members_.size()) first_ = members_.size();
  // With 65 places, 33 members stay as they are and 32 trigger compaction.
  if (members_.size() > 64 && static_cast<std::size_t>(count_) * 2 < members_.size()) Compact();
  return true;
}

// Safe in place because the write position never passes the read position.
void EntitySet::Compact() {
  std::size_t kept = 0;
  for (Entity* e : members_) {
    if (e == nullptr) continue;
    place_[static_cast<std::size_t>(e->slot())] = static_cast<int>(kept);
    members_[kept++] = e;
  }
  members_.resize(kept);
  first_ = 0;
}

bool EntitySet::Contains(const Entity* entity) const {
  const auto slot = static_cast<std::size_t>(entity->slot());
  return slot < place_.size() && place_[slot] >= 0 &&
         members_[static_cast<std::size_t>(place_[slot])] == entity;
}

void EntitySet::Clear() {
  for (Entity* e : members_) {
    if (e != nullptr) place_[static_cast<std::size_t>(e->slot())] = -1;
  }
  members_.clear();
  first_ = 0;
  count_ = 0;
}

Entity* EntitySet::front() const {
  return first_ < members_.size() ? members_[first_] : nullptr;
}

void EntitySet::AppendTo(std::vector<Entity*>& out) const {
  if (!HasHoles()) {
    out.insert(out.end(), members_.begin() + static_cast<std::ptrdiff_t>(first_), members_.end());
    return;
  }
  // The explicit <Entity> selects the template; a plain call would pick this overload again and
  // recurse.
  AppendTo<Entity>(out);
}

}  // namespace engine::ecs
