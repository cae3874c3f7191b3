#pragma once

#include <utility>
#include <vector>

#include "engine/ecs/entity_set.h"
#include "engine/ecs/group_event.h"
#include "engine/ecs/group_observer.h"

namespace engine::ecs {

class Context;
class Entity;
class Group;

// Gathers the entities that went through given events of given groups since the last clear.
// Each entity is kept once, in the order it was first collected, and retained until the
// collection is cleared so that it is not reused meanwhile. A collected entity need not still
// match: whoever consumes the collection re-checks.
//
// Lifetime: at most that of its context; if the context goes first, the collector goes inert.
class Collector : public IGroupObserver {
 public:
  using Trigger = std::pair<Group*, GroupEvent>;

  // Starts active. All groups must belong to `context`.
  Collector(Context& context, std::vector<Trigger> triggers);
  ~Collector() override;
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  // Subscribes to the groups again (no-op when active).
  void Activate();
  // Unsubscribes and clears the collection.
  void Deactivate();
  bool isActive() const { return active_; }

  // Releases and forgets every collected entity.
  void ClearCollectedEntities();

  int count() const { return collected_.count(); }
  bool Contains(const Entity* entity) const { return collected_.Contains(entity); }
  // Fills `buffer` (cleared first) with the collected entities in collection order.
  void GetCollectedEntities(std::vector<Entity*>& buffer) const;
  EntitySet::Iterator begin() const { return collected_.begin(); }
  EntitySet::Iterator end() const { return collected_.end(); }

  void OnEntityAdded(Group& group, Entity& entity, int index, IComponent* component) override;
  void OnEntityRemoved(Group& group, Entity& entity, int index, IComponent* component) override;
  void OnEntityUpdated(Group& group, Entity& entity, int index, IComponent* previous,
                       IComponent* current) override;

 private:
  friend class Context;

  bool Wants(const Group& group, bool added) const;
  void Collect(Entity& entity);
  // The context is going away: drop everything without touching groups or entities.
  void Detach();

  Context* context_;
  std::vector<Trigger> triggers_;
  EntitySet collected_;
  std::vector<Entity*> releasing_;  // reused by ClearCollectedEntities
  bool active_ = false;
};

}  // namespace engine::ecs
