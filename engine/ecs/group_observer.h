#pragma once

namespace engine::ecs {

class Entity;
class Group;
class IComponent;

// Receives a group's membership changes. `index` and the component(s) are those of the change
// that caused the event. Observers are called in the order they subscribed, synchronously, from
// inside the Add/Replace/Remove that caused the change.
class IGroupObserver {
 public:
  virtual ~IGroupObserver() = default;
  // The entity became a member.
  virtual void OnEntityAdded(Group& group, Entity& entity, int index, IComponent* component) = 0;
  // The entity stopped being a member; `component` is the instance that was removed (it goes
  // back to the pool right after the event).
  virtual void OnEntityRemoved(Group& group, Entity& entity, int index, IComponent* component) = 0;
  // A member's component at `index` was replaced (possibly by the same instance or equal values).
  virtual void OnEntityUpdated(Group& group, Entity& entity, int index, IComponent* previous,
                               IComponent* current) = 0;
};

}  // namespace engine::ecs
