#pragma once

#include <string>
#include <vector>

#include "engine/ecs/entity_set.h"
#include "engine/ecs/matcher.h"

namespace engine::ecs {

class Context;
class Entity;
class IComponent;
class IGroupObserver;

// The entities of one context that match one matcher, kept up to date as components are added,
// replaced and removed. Made only by Context::GetGroup, which returns the same group for equal
// matchers; lives as long as its context.
//
// Order: members enumerate in the order they joined (deterministic). Enumerating with
// begin()/end() while the group can change is not allowed; take a copy with GetEntities(buffer).
class Group {
 public:
  Group(Context& context, Matcher matcher);
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  const Matcher& matcher() const { return matcher_; }
  Context& context() const { return *context_; }
  int count() const { return entities_.count(); }
  bool ContainsEntity(const Entity* entity) const { return entities_.Contains(entity); }

  // The one member; null when empty; engine::Error when there is more than one.
  Entity* GetSingleEntity() const;
  template <typename TEntity>
  TEntity* GetSingleEntity() const {
    return static_cast<TEntity*>(GetSingleEntity());
  }

  // Fills `buffer` (cleared first) with the members in order. Reusing one buffer allocates
  // nothing once its capacity has reached the group's size.
  void GetEntities(std::vector<Entity*>& buffer) const;
  template <typename TEntity>
  void GetEntities(std::vector<TEntity*>& buffer) const {
    entities_.CopyTo(buffer);
  }
  // The members as an array, cached and rebuilt only after membership changed. Valid until the
  // next membership change.
  const std::vector<Entity*>& GetEntities() const;

  EntitySet::Iterator begin() const { return entities_.begin(); }
  EntitySet::Iterator end() const { return entities_.end(); }

  void AddObserver(IGroupObserver* observer);
  void RemoveObserver(IGroupObserver* observer);

  // "Game group AllOf(Position)".
  std::string ToString() const;

 private:
  friend class Context;

  // Adds silently (no events): used when the group is first filled.
  void AddSilently(Entity& entity);
  // After entity's component `index` was added or removed.
  void HandleEntity(Entity& entity, int index, IComponent* component);
  // After a component at `index` was replaced on the entity.
  void UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* current);

  Context* context_;
  Matcher matcher_;
  EntitySet entities_;
  std::vector<IGroupObserver*> observers_;
  mutable std::vector<Entity*> cache_;
  mutable bool cacheValid_ = false;
};

}  // namespace engine::ecs
