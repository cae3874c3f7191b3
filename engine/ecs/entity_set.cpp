#include "engine/ecs/entity_set.h"

#include "engine/ecs/entity.h"

namespace engine::ecs {

bool EntitySet::Add(Entity* entity) {
  const int slot = entity->slot();
  if (slot >= static_cast<int>(nodes_.size())) {
    nodes_.resize(static_cast<std::size_t>(slot) + 1);
  }
  Node& node = nodes_[static_cast<std::size_t>(slot)];
  if (node.entity != nullptr) return false;
  node.entity = entity;
  node.prev = tail_;
  node.next = -1;
  if (tail_ >= 0) {
    nodes_[static_cast<std::size_t>(tail_)].next = slot;
  } else {
    head_ = slot;
  }
  tail_ = slot;
  ++count_;
  return true;
}

bool EntitySet::Remove(Entity* entity) {
  const int slot = entity->slot();
  if (slot >= static_cast<int>(nodes_.size())) return false;
  Node& node = nodes_[static_cast<std::size_t>(slot)];
  if (node.entity == nullptr) return false;
  if (node.prev >= 0) {
    nodes_[static_cast<std::size_t>(node.prev)].next = node.next;
  } else {
    head_ = node.next;
  }
  if (node.next >= 0) {
    nodes_[static_cast<std::size_t>(node.next)].prev = node.prev;
  } else {
    tail_ = node.prev;
  }
  node = Node{};
  --count_;
  return true;
}

bool EntitySet::Contains(const Entity* entity) const {
  const int slot = entity->slot();
  return slot < static_cast<int>(nodes_.size()) &&
         nodes_[static_cast<std::size_t>(slot)].entity == entity;
}

void EntitySet::Clear() {
  for (int slot = head_; slot >= 0;) {
    Node& node = nodes_[static_cast<std::size_t>(slot)];
    const int next = node.next;
    node = Node{};
    slot = next;
  }
  head_ = tail_ = -1;
  count_ = 0;
}

Entity* EntitySet::front() const {
  return head_ >= 0 ? nodes_[static_cast<std::size_t>(head_)].entity : nullptr;
}

void EntitySet::AppendTo(std::vector<Entity*>& out) const {
  for (int slot = head_; slot >= 0; slot = nodes_[static_cast<std::size_t>(slot)].next) {
    out.push_back(nodes_[static_cast<std::size_t>(slot)].entity);
  }
}

}  // namespace engine::ecs
