#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ecs/component.h"
#include "engine/ecs/component_mask.h"

namespace engine::ecs {

class Context;

// An entity: a set of components, at most one per component index of its context.
//
// Storage: a bit mask says which indices are set, and the component pointers are kept packed in
// index order (the first two inside the entity, the others in an array the entity owns and keeps
// for its next lives). Has is one bit test, Get a bit count and a load; creating an entity clears
// two words, whatever the size of the component table.
//
// Lifetime: entities are made only by their context and are never freed while the context lives,
// so an `Entity*` stays a valid handle for the whole run. Destroy() empties the entity and hands
// it back to the context, which reuses the object for a later CreateEntity() once nothing retains
// it any more. A reused entity gets a new creation index; its slot stays the same.
//
// Misuse (adding a present component, removing an absent one, touching a destroyed entity) raises
// engine::Error naming the context, the entity and the component.
class Entity {
 public:
  Entity() = default;
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Identity of this life of the entity; unique within its context for the run.
  int creationIndex() const { return creationIndex_; }
  // Position of this entity object in its context's table; stable for the run, also across reuse.
  int slot() const { return slot_; }
  // False once destroyed, until the context hands the object out again.
  bool isEnabled() const { return enabled_; }
  Context& context() const { return *context_; }
  int totalComponents() const;
  // Number of components currently set.
  int componentCount() const { return componentCount_; }

  // `component` must come from CreateComponent (the context owns it) or outlive the context.
  void AddComponent(int index, IComponent* component);
  // Adds when absent; otherwise puts `component` in place, returns the previous instance to the
  // pool (unless it is the same instance) and signals a replacement, also for equal values.
  void ReplaceComponent(int index, IComponent* component);
  void RemoveComponent(int index);
  void RemoveAllComponents();

  bool HasComponent(int index) const { return mask_.Test(index); }
  bool HasComponents(const std::vector<int>& indices) const;
  bool HasAnyComponent(const std::vector<int>& indices) const;
  // Which component indices are set.
  const ComponentMask& componentMask() const { return mask_; }
  // Null when absent. Valid until the component is removed or replaced.
  IComponent* GetComponent(int index) const {
    if (!mask_.Test(index)) return nullptr;
    const std::size_t at = Place(index);
    if (at < kInlineComponents) [[likely]] {
      return inline_[at];
    }
    return overflow_[at - kInlineComponents];
  }
  template <typename T>
  T* Get(int index) const {
    return static_cast<T*>(GetComponent(index));
  }

  // A spare instance from the context's pool for `index`, or a new one.
  template <typename T>
  T* CreateComponent(int index);

  // Retain/release: anything that keeps a pointer across frames and needs the entity not to be
  // reused (collectors, systems mid-run) retains it. The context itself holds one retain while
  // the entity is alive.
  void Retain() { ++retainCount_; }
  void Release();
  int retainCount() const { return retainCount_; }

  // Removes every component, takes the entity out of the context and releases the context's
  // retain; the object is reused once the retain count reaches zero.
  void Destroy();

  // "Game entity #3 (Position, Speed)": the context name, creation index and component names.
  std::string ToString() const;

 private:
  friend class Context;

  static constexpr int kInlineComponents = 2;

  void Activate(Context* context, int slot, int creationIndex);
  void CheckEnabled(const char* action, int index) const;
  void CheckIndex(const char* action, int index) const;
  void Swap(int index, IComponent* replacement);
  // Where component `index` sits (or would sit) in the packed array.
  std::size_t Place(int index) const { return static_cast<std::size_t>(mask_.CountBelow(index)); }
  IComponent*& At(std::size_t at) {
    return at < kInlineComponents ? inline_[at] : overflow_[at - kInlineComponents];
  }
  void Insert(int index, IComponent* component);
  void Erase(int index);

  // Read on every lookup: kept together at the front of the object.
  ComponentMask mask_;
  // Packed in index order: the first ones inside the entity, the rest in an owned array.
  IComponent* inline_[kInlineComponents] = {};
  IComponent** overflow_ = nullptr;
  std::uint8_t componentCount_ = 0;
  std::uint8_t overflowCapacity_ = 0;
  bool enabled_ = false;
  int retainCount_ = 0;
  Context* context_ = nullptr;
  int slot_ = -1;
  int creationIndex_ = -1;
};

}  // namespace engine::ecs

#include "engine/ecs/context.h"

namespace engine::ecs {

template <typename T>
T* Entity::CreateComponent(int index) {
  return context_->CreateComponent<T>(index);
}

inline int Entity::totalComponents() const {
  return context_ != nullptr ? context_->totalComponents() : 0;
}

}  // namespace engine::ecs
