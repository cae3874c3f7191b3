#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine::ecs {

class Entity;

// An insertion-ordered set of entities with O(1) add, remove and contains. It is a doubly linked
// list threaded through a table indexed by the entity's slot in its context, so enumeration
// order is the order of insertion (deterministic across runs) and removing from the middle keeps
// the order of the rest. The table grows to the highest slot seen and is then reused: once it has
// grown, adding and removing allocate nothing.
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
    Iterator(const EntitySet* set, int slot) : set_(set), slot_(slot) {}
    Entity* operator*() const { return set_->nodes_[static_cast<std::size_t>(slot_)].entity; }
    Iterator& operator++() {
      slot_ = set_->nodes_[static_cast<std::size_t>(slot_)].next;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& o) const { return slot_ == o.slot_; }

   private:
    const EntitySet* set_ = nullptr;
    int slot_ = -1;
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

  // Enumeration must not add or remove members; copy with AppendTo first when it might.
  Iterator begin() const { return Iterator(this, head_); }
  Iterator end() const { return Iterator(this, -1); }

 private:
  struct Node {
    Entity* entity = nullptr;  // null when the slot is not a member
    int prev = -1;
    int next = -1;
  };

  std::vector<Node> nodes_;
  int head_ = -1;
  int tail_ = -1;
  int count_ = 0;
};

}  // namespace engine::ecs
