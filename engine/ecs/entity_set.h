#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace engine::ecs {

class Entity;

// An insertion-ordered set of entities with O(1) add, remove and contains. The members sit in
// one contiguous array in the order they were added (deterministic across runs), so enumeration
// walks memory straight; a table indexed by the entity's slot in its context gives each
// member's place. Removing leaves a hole that enumeration skips; the holes are squeezed out
// (keeping the order of the rest) once they outnumber the members, so a set never holds more
// than about twice its members. The arrays grow to the most members and highest slot seen and
// are then reused: once they have grown, adding and removing allocate nothing.
class EntitySet {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entity*;
    using difference_type = std::ptrdiff_t;
    using pointer = Entity* const*;
    using reference = Entity* const&;

    Iterator() = default;
    Iterator(Entity* const* at, Entity* const* end) : at_(at), end_(end) { SkipHoles(); }
    Entity* operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      SkipHoles();
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    void SkipHoles() {
      while (at_ != end_ && *at_ == nullptr) ++at_;
    }

    Entity* const* at_ = nullptr;
    Entity* const* end_ = nullptr;
  };

  // True when the entity was not yet a member.
  bool Add(Entity* entity);
  // True when the entity was a member.
  bool Remove(Entity* entity);
  bool Contains(const Entity* entity) const;
  void Clear();

  int count() const { return count_; }
  bool empty() const { return count_ == 0; }
  Entity* front() const;

  // Appends the members, in order, to `out` (which the caller clears if it wants to).
  void AppendTo(std::vector<Entity*>& out) const;
  // The same for a vector of a subclass the members are known to be.
  template <typename TEntity>
  void AppendTo(std::vector<TEntity*>& out) const {
    CopyInto(out, out.size());
  }
  // Makes `out` the members, in order. A buffer that already has the size is only overwritten.
  template <typename TEntity>
  void CopyTo(std::vector<TEntity*>& out) const {
    CopyInto(out, 0);
  }

  // Enumeration must not add or remove members; copy with AppendTo first when it might.
  Iterator begin() const {
    return Iterator(members_.data() + first_, members_.data() + members_.size());
  }
  Iterator end() const {
    return Iterator(members_.data() + members_.size(), members_.data() + members_.size());
  }

 private:
  template <typename TEntity>
  void CopyInto(std::vector<TEntity*>& out, std::size_t start) const;
  void Compact();
  bool HasHoles() const { return members_.size() - first_ != static_cast<std::size_t>(count_); }

  std::vector<Entity*> members_;  // in insertion order; null: a removed member's hole
  std::vector<int> place_;        // by slot: index in members_, -1 when not a member
  std::size_t first_ = 0;  // members_ before it are all holes
  int count_ = 0;
};

template <typename TEntity>
void EntitySet::CopyInto(std::vector<TEntity*>& out, std::size_t start) const {
  out.resize(start + static_cast<std::size_t>(count_));
  TEntity** to = out.data() + start;
  Entity* const* from = members_.data() + first_;
  Entity* const* const end = members_.data() + members_.size();
  if (!HasHoles()) {
    // No null to skip. When the subclass starts with its Entity part (single inheritance, the
    // usual case) the conversion changes no address and the array is copied as it is; the offset
    // is the same for every member, since it depends only on the two types.
    if (from != end && reinterpret_cast<std::uintptr_t>(static_cast<TEntity*>(*from)) ==
                           reinterpret_cast<std::uintptr_t>(*from)) {
      std::memcpy(to, from, static_cast<std::size_t>(end - from) * sizeof(Entity*));
      return;
    }
    for (; from != end; ++from) *to++ = static_cast<TEntity*>(*from);
    return;
  }
  for (; from != end; ++from) {
    if (*from != nullptr) *to++ = static_cast<TEntity*>(*from);
  }
}

}  // namespace engine::ecs
