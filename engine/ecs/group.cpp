/*
 * Keeps the set of entities that pass one matcher and tells observers about each change.
 * HandleEntity re-tests an entity's mask after a component came or went, while UpdateEntity
 * reports a replacement on a member. A membership change marks the cached array stale, and
 * GetEntities() refills it on the next call.
 */
#include "engine/ecs/group.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/ecs/context.h"
#include "engine/ecs/entity.h"
#include "engine/ecs/group_observer.h"

namespace engine::ecs {

Group::Group(Context& context, Matcher matcher)
    : context_(&context), matcher_(std::move(matcher)) {}

Entity* Group::GetSingleEntity() const {
  const int n = entities_.count();
  if (n == 0) return nullptr;
  if (n == 1) return entities_.front();
  std::string members;
  for (Entity* e : entities_) members += "\n  " + e->ToString();
  throw Error("Cannot get the single entity of " + ToString() + ": it holds " + std::to_string(n) +
                  " entities:" + members,
              "Make sure only one entity can match this matcher, or enumerate the group.");
}

void Group::GetEntities(std::vector<Entity*>& buffer) const {
  buffer.clear();
  entities_.AppendTo(buffer);
}

const std::vector<Entity*>& Group::GetEntities() const {
  if (!cacheValid_) {
    cache_.clear();
    entities_.AppendTo(cache_);
    cacheValid_ = true;
  }
  return cache_;
}

void Group::AddObserver(IGroupObserver* observer) {
  // A repeated subscription is ignored, so one event reaches an observer once and a single
  // RemoveObserver undoes it.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Group::RemoveObserver(IGroupObserver* observer) {
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it != observers_.end()) observers_.erase(it);
}

std::string Group::ToString() const {
  return context_->name() + " group " + matcher_.ToString();
}

void Group::AddSilently(Entity& entity) {
  if (entities_.Add(&entity)) cacheValid_ = false;
}

void Group::HandleEntity(Entity& entity, int index, IComponent* component) {
  if (matcher_.Matches(entity.componentMask())) {
    // An entity that matched before and still matches raises no event, as when an any-of matcher
    // sees a second of its components arrive.
    if (!entities_.Add(&entity)) return;
    // Marked stale before the observers run, so one that calls GetEntities() from its callback
    // gets the new membership.
    cacheValid_ = false;
    // Index loop: an observer may subscribe another observer while being called.
    for (std::size_t i = 0; i < observers_.size(); ++i) {
      observers_[i]->OnEntityAdded(*this, entity, index, component);
    }
  } else {
    if (!entities_.Remove(&entity)) return;
    cacheValid_ = false;
    for (std::size_t i = 0; i < observers_.size(); ++i) {
      observers_[i]->OnEntityRemoved(*this, entity, index, component);
    }
  }
}

void Group::UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* current) {
  if (!entities_.Contains(&entity)) return;
  for (std::size_t i = 0; i < observers_.size(); ++i) {
    observers_[i]->OnEntityUpdated(*this, entity, index, previous, current);
  }
}

}  // namespace engine::ecs
