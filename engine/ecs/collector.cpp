/*
 * Group callbacks pass through Wants, which checks them against the triggers, and then Collect,
 * which stores the entity and retains it. A consumer reads the collection and clears it, which
 * releases the entities. The context knows its collectors and can detach them, after which a null
 * context_ turns later calls into no-ops.
 */
#include "engine/ecs/collector.h"

#include <exception>

#include "engine/ecs/context.h"
#include "engine/ecs/entity.h"
#include "engine/ecs/group.h"

namespace engine::ecs {

Collector::Collector(Context& context, std::vector<Trigger> triggers)
    : context_(&context), triggers_(std::move(triggers)) {
  context_->RegisterCollector(this);
  Activate();
}

Collector::~Collector() {
  if (context_ == nullptr) return;
  Deactivate();
  context_->UnregisterCollector(this);
}

void Collector::Activate() {
  if (active_ || context_ == nullptr) return;
  for (auto& [group, event] : triggers_) group->AddObserver(this);
  active_ = true;
}

void Collector::Deactivate() {
  if (!active_) return;
  for (auto& [group, event] : triggers_) group->RemoveObserver(this);
  active_ = false;
  // Runs after unsubscribing, so releases made here cannot feed new entities back in through the
  // groups.
  ClearCollectedEntities();
}

void Collector::ClearCollectedEntities() {
  if (collected_.empty()) return;
  // Release after unlinking: a release can hand the entity back to the context for reuse. A
  // failing release (one too many somewhere else) does not keep the others retained.
  releasing_.clear();
  collected_.AppendTo(releasing_);
  collected_.Clear();
  std::exception_ptr failure;
  for (Entity* e : releasing_) {
    try {
      e->Release();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  // Emptied before the rethrow, so no pointers to released entities stay behind when a release
  // failed.
  releasing_.clear();
  if (failure) std::rethrow_exception(failure);
}

void Collector::GetCollectedEntities(std::vector<Entity*>& buffer) const {
  buffer.clear();
  collected_.AppendTo(buffer);
}

bool Collector::Wants(const Group& group, bool added) const {
  for (const auto& [g, event] : triggers_) {
    if (g != &group) continue;
    if (event == GroupEvent::AddedOrRemoved) return true;
    // For a removal `added` is false, which equals the comparison only for a Removed trigger. A
    // mismatch keeps looking, since the same group may be listed again with another event.
    if (added == (event == GroupEvent::Added)) return true;
  }
  return false;
}

void Collector::Collect(Entity& entity) {
  // Retains only on the first add, matching the single release per entity when clearing.
  if (collected_.Add(&entity)) entity.Retain();
}

void Collector::OnEntityAdded(Group& group, Entity& entity, int, IComponent*) {
  if (Wants(group, true)) Collect(entity);
}

void Collector::OnEntityRemoved(Group& group, Entity& entity, int, IComponent*) {
  if (Wants(group, false)) Collect(entity);
}

// An update counts as an addition: Added and AddedOrRemoved triggers collect it, a Removed trigger
// does not.
void Collector::OnEntityUpdated(Group& group, Entity& entity, int, IComponent*, IComponent*) {
  if (Wants(group, true)) Collect(entity);
}

void Collector::Detach() {
  collected_.Clear();
  triggers_.clear();
  active_ = false;
  context_ = nullptr;
}

}  // namespace engine::ecs
