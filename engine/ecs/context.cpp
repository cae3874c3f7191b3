/*
 * Creates and recycles entity objects, keeps the set of live ones and passes component changes on
 * to the groups concerned. An entity alters its own storage first and then calls the OnComponent
 * functions here, which forward to the groups listed under that index. Destruction takes two
 * steps: OnEntityDestroyed removes the entity from the live set, and OnEntityReleased makes it
 * reusable once its retain count is zero.
 */
#include "engine/ecs/context.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/ecs/collector.h"
#include "engine/ecs/entity.h"
#include "engine/ecs/group.h"

namespace engine::ecs {

// The member initialisers run before the range check, so a negative total becomes 0 there; cast
// directly, it would ask for a huge vector. The error text reads info_ because `info` has already
// been moved from.
Context::Context(int totalComponents, int startCreationIndex, ContextInfo info,
                 EntityFactory factory)
    : totalComponents_(totalComponents),
      nextCreationIndex_(startCreationIndex),
      info_(std::move(info)),
      factory_(std::move(factory)),
      groupsForIndex_(static_cast<std::size_t>(totalComponents < 0 ? 0 : totalComponents)) {
  if (totalComponents < 0 || totalComponents > kMaxComponents) {
    throw Error("Context " + info_.name + " cannot have " + std::to_string(totalComponents) +
                    " components: a context has 0 to " + std::to_string(kMaxComponents) + ".",
                "Split the components over several contexts.");
  }
  pools_ = std::vector<ComponentPool>(static_cast<std::size_t>(totalComponents));
  if (!factory_) factory_ = [] { return std::make_unique<Entity>(); };
}

// Detach is called from the destructor's body, while the groups and entities still exist; members
// are destroyed only afterwards.
Context::~Context() {
  for (Collector* c : collectors_) c->Detach();
}

Entity* Context::CreateEntity() {
  Entity* entity;
  int slot;
  if (!reusable_.empty()) {
    entity = reusable_.back();
    reusable_.pop_back();
    slot = entity->slot();
  } else {
    slots_.push_back(factory_());
    entity = slots_.back().get();
    slot = static_cast<int>(slots_.size()) - 1;
  }
  // Must come before entities_.Add, which files the entity under the slot set here.
  entity->Activate(this, slot, nextCreationIndex_++);
  entity->Retain();  // the context's own hold, released by Destroy
  entities_.Add(entity);
  return entity;
}

void Context::DestroyAllEntities() {
  // A copy, since Destroy unlinks from the live set; the buffer is kept to avoid reallocating.
  GetEntities(destroyBuffer_);
  for (Entity* e : destroyBuffer_) e->Destroy();
  destroyBuffer_.clear();
}

void Context::GetEntities(std::vector<Entity*>& buffer) const {
  buffer.clear();
  entities_.AppendTo(buffer);
}

// On a miss the indices are checked before anything is stored, since they later index
// groupsForIndex_ directly. The group takes in the entities that already match, then is listed
// under each index: a matcher on 2 and 5 is told of changes to either.
Group* Context::GetGroup(const Matcher& matcher) {
  auto it = groups_.find(matcher);
  if (it != groups_.end()) return it->second.get();
  for (int index : matcher.indices()) CheckPoolIndex(index);
  auto group = std::make_unique<Group>(*this, matcher);
  Group* raw = group.get();
  for (Entity* e : entities_) {
    if (matcher.Matches(*e)) raw->AddSilently(*e);
  }
  groups_.emplace(matcher, std::move(group));
  groupList_.push_back(raw);
  for (int index : matcher.indices())
    groupsForIndex_[static_cast<std::size_t>(index)].push_back(raw);
  return raw;
}

std::unique_ptr<Collector> Context::CreateCollector(const Matcher& matcher, GroupEvent event) {
  return std::make_unique<Collector>(*this,
                                     std::vector<Collector::Trigger>{{GetGroup(matcher), event}});
}

void Context::CheckPoolIndex(int index) const {
  if (index < 0 || index >= totalComponents_) {
    throw Error("Component index " + std::to_string(index) + " is out of range for context " +
                    info_.name + " (" + std::to_string(totalComponents_) + " components).",
                "Use the index constants of the context's components lookup.");
  }
}

// Groups are visited in creation order, by index so that a group made by an observer during the
// loop does not invalidate it.
void Context::OnComponentAdded(Entity& entity, int index, IComponent* component) {
  // groupsForIndex_ keeps its size after construction, so this reference stays valid even when a
  // new group lengthens the inner list.
  auto& groups = groupsForIndex_[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->HandleEntity(entity, index, component);
}

// The entity has already dropped the component, but the instance is not yet back in its pool, so
// groups can still read its values.
void Context::OnComponentRemoved(Entity& entity, int index, IComponent* component) {
  auto& groups = groupsForIndex_[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->HandleEntity(entity, index, component);
}

void Context::OnComponentReplaced(Entity& entity, int index, IComponent* previous,
                                  IComponent* current) {
  auto& groups = groupsForIndex_[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < groups.size(); ++i) {
    groups[i]->UpdateEntity(entity, index, previous, current);
  }
}

// If someone else still retains the entity, retained_ stays raised until that holder's Release
// leads to OnEntityReleased.
void Context::OnEntityDestroyed(Entity& entity) {
  entities_.Remove(&entity);
  // Counted as retained until the context's own release below brings the count to zero.
  ++retained_;
}

void Context::OnEntityReleased(Entity& entity) {
  --retained_;
  reusable_.push_back(&entity);
}

void Context::UnregisterCollector(Collector* collector) {
  auto it = std::find(collectors_.begin(), collectors_.end(), collector);
  if (it != collectors_.end()) collectors_.erase(it);
}

}  // namespace engine::ecs
