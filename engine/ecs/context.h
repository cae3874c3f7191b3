#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/ecs/component.h"
#include "engine/ecs/context_info.h"
#include "engine/ecs/entity_set.h"
#include "engine/ecs/group_event.h"
#include "engine/ecs/matcher.h"

namespace engine::ecs {

class Collector;
class Entity;
class Group;

// Makes the context's entity objects (a subclass of Entity with typed accessors, usually).
using EntityFactory = std::function<std::unique_ptr<Entity>()>;

// A world of entities sharing one component table.
//
// Ownership: the context owns every entity object it ever made, every component instance it
// made through CreateComponent and every group. Entity objects are never freed before the
// context: destroyed ones wait on a reusable list until nothing retains them and are handed out
// again by CreateEntity. Component instances return to a per-index pool when removed or replaced
// and are handed out again by CreateComponent, so steady-state Add/Replace allocate nothing.
class Context {
 public:
  // `totalComponents` is the size of every entity's component table; `info` supplies the texts.
  Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory);
  virtual ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const std::string& name() const { return info_.name; }
  const ContextInfo& info() const { return info_; }
  int totalComponents() const { return totalComponents_; }

  // A reused entity when one is free, else a new one; enabled, empty, with the next creation
  // index.
  Entity* CreateEntity();
  // Destroys every live entity, in creation order.
  void DestroyAllEntities();
  bool HasEntity(const Entity* entity) const { return entities_.Contains(entity); }
  // Live (not destroyed) entities.
  int count() const { return entities_.count(); }
  // Destroyed entities waiting for reuse.
  int reusableEntitiesCount() const { return static_cast<int>(reusable_.size()); }
  // Destroyed entities still retained by someone (not yet reusable).
  int retainedEntitiesCount() const { return retained_; }
  // Fills `buffer` (cleared first) with the live entities in the order they were created.
  void GetEntities(std::vector<Entity*>& buffer) const;

  // The group of entities matching `matcher`; the same object for equal matchers.
  Group* GetGroup(const Matcher& matcher);
  // A collector over the group of `matcher`.
  std::unique_ptr<Collector> CreateCollector(const Matcher& matcher,
                                             GroupEvent event = GroupEvent::Added);

  // A spare instance for component `index` from the pool, or a new instance owned by the
  // context. T must be the record type of that index.
  template <typename T>
  T* CreateComponent(int index);
  // Spare instances waiting in the pool of `index`.
  int componentPoolCount(int index) const {
    return static_cast<int>(pools_[static_cast<std::size_t>(index)].size());
  }

 private:
  friend class Entity;
  friend class Collector;

  void CheckPoolIndex(int index) const;
  void OnComponentAdded(Entity& entity, int index, IComponent* component);
  void OnComponentRemoved(Entity& entity, int index, IComponent* component);
  void OnComponentReplaced(Entity& entity, int index, IComponent* previous, IComponent* current);
  void OnEntityDestroyed(Entity& entity);
  void OnEntityReleased(Entity& entity);
  void ReturnToPool(int index, IComponent* component) {
    pools_[static_cast<std::size_t>(index)].push_back(component);
  }
  void RegisterCollector(Collector* collector) { collectors_.push_back(collector); }
  void UnregisterCollector(Collector* collector);

  int totalComponents_;
  int nextCreationIndex_;
  ContextInfo info_;
  EntityFactory factory_;

  std::vector<std::unique_ptr<Entity>> slots_;
  EntitySet entities_;
  std::vector<Entity*> reusable_;
  std::vector<Entity*> destroyBuffer_;
  int retained_ = 0;

  std::vector<std::vector<IComponent*>> pools_;
  std::vector<std::unique_ptr<IComponent>> ownedComponents_;

  std::unordered_map<Matcher, std::unique_ptr<Group>, MatcherHash> groups_;
  std::vector<Group*> groupList_;
  std::vector<std::vector<Group*>> groupsForIndex_;
  std::vector<Collector*> collectors_;
};

template <typename T>
T* Context::CreateComponent(int index) {
  CheckPoolIndex(index);
  auto& pool = pools_[static_cast<std::size_t>(index)];
  if (!pool.empty()) {
    IComponent* spare = pool.back();
    pool.pop_back();
    assert(typeid(*spare) == typeid(T) && "component pool holds another record type");
    return static_cast<T*>(spare);
  }
  auto instance = std::make_unique<T>();
  T* raw = instance.get();
  ownedComponents_.push_back(std::move(instance));
  return raw;
}

}  // namespace engine::ecs
