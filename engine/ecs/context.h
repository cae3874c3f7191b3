#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ecs/component.h"
#include "engine/ecs/component_pool.h"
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
// again by CreateEntity. Component instances live in a pool per component index (built side by
// side in chunks that never move), return to it when removed or replaced and are handed out again
// by CreateComponent, so steady-state Add/Replace allocate nothing.
class Context {
 public:
  // `totalComponents` is the number of component indices (at most kMaxComponents, else
  // engine::Error); `info` supplies the texts.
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
    return pools_[static_cast<std::size_t>(index)].spareCount();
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
    pools_[static_cast<std::size_t>(index)].Return(component);
  }
  void RegisterCollector(Collector* collector) { collectors_.push_back(collector); }
  void UnregisterCollector(Collector* collector);

  int totalComponents_;
  int nextCreationIndex_;
  ContextInfo info_;
  EntityFactory factory_;

  // Every entity object made, by slot. A deque: growing it never copies the table.
  std::deque<std::unique_ptr<Entity>> slots_;
  EntitySet entities_;
  std::vector<Entity*> reusable_;
  std::vector<Entity*> destroyBuffer_;
  int retained_ = 0;

  std::vector<ComponentPool> pools_;

  std::unordered_map<Matcher, std::unique_ptr<Group>, MatcherHash> groups_;
  std::vector<Group*> groupList_;
  std::vector<std::vector<Group*>> groupsForIndex_;
  std::vector<Collector*> collectors_;
};

template <typename T>
T* Context::CreateComponent(int index) {
  CheckPoolIndex(index);
  return pools_[static_cast<std::size_t>(index)].Create<T>();
}

}  // namespace engine::ecs
