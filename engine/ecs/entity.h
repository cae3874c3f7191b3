#pragma once

#include <string>
#include <vector>

#include "engine/ecs/component.h"

namespace engine::ecs {

class Context;

// An entity: one component slot per component index of its context.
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
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Identity of this life of the entity; unique within its context for the run.
  int creationIndex() const { return creationIndex_; }
  // Position of this entity object in its context's table; stable for the run, also across reuse.
  int slot() const { return slot_; }
  // False once destroyed, until the context hands the object out again.
  bool isEnabled() const { return enabled_; }
  Context& context() const { return *context_; }
  int totalComponents() const { return static_cast<int>(components_.size()); }
  // Number of components currently set.
  int componentCount() const { return componentCount_; }

  // `component` must come from CreateComponent (the context owns it) or outlive the context.
  void AddComponent(int index, IComponent* component);
  // Adds when absent; otherwise puts `component` in place, returns the previous instance to the
  // pool (unless it is the same instance) and signals a replacement, also for equal values.
  void ReplaceComponent(int index, IComponent* component);
  void RemoveComponent(int index);
  void RemoveAllComponents();

  bool HasComponent(int index) const {
    return index >= 0 && index < totalComponents() &&
           components_[static_cast<std::size_t>(index)] != nullptr;
  }
  bool HasComponents(const std::vector<int>& indices) const;
  bool HasAnyComponent(const std::vector<int>& indices) const;
  // Null when absent. Valid until the component is removed or replaced.
  IComponent* GetComponent(int index) const {
    return HasComponent(index) ? components_[static_cast<std::size_t>(index)] : nullptr;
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

  void Activate(Context* context, int slot, int creationIndex, int totalComponents);
  void CheckEnabled(const char* action, int index) const;
  void CheckIndex(const char* action, int index) const;
  void Swap(int index, IComponent* replacement);

  Context* context_ = nullptr;
  int slot_ = -1;
  int creationIndex_ = -1;
  bool enabled_ = false;
  int retainCount_ = 0;
  int componentCount_ = 0;
  std::vector<IComponent*> components_;
};

}  // namespace engine::ecs

#include "engine/ecs/context.h"

namespace engine::ecs {

template <typename T>
T* Entity::CreateComponent(int index) {
  return context_->CreateComponent<T>(index);
}

}  // namespace engine::ecs
