/*
 * Stores an entity's components in packed form and reports each change to the context. Adding goes
 * through Insert, while replacing and removing share Swap; all of them update the mask and array
 * before the context tells its groups. Replaced and removed instances then return to their pool.
 * Destroy empties the entity, marks it disabled and gives up the context's retain, and the last
 * Release hands the object back for reuse.
 */
#include "engine/ecs/entity.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/ecs/context.h"

namespace engine::ecs {

namespace {

std::string ComponentText(const Context& context, int index) {
  return "'" + context.info().ComponentName(index) + "'";
}

}  // namespace

// Frees only the pointer array; the component instances belong to the context's pools.
Entity::~Entity() {
  delete[] overflow_;
}

void Entity::Activate(Context* context, int slot, int creationIndex) {
  context_ = context;
  slot_ = slot;
  creationIndex_ = creationIndex;
  enabled_ = true;
  // The packed array keeps its capacity for this life; what a previous life left is forgotten.
  componentCount_ = 0;
  // Old pointers may remain in the packed array, but lookups test the mask first, so they are not
  // reached. The mask and componentCount_ must always agree.
  mask_.Clear();
}

// The index must not be set yet. With 1, 4 and 9 present, inserting 5 gives place 2: the pointer
// of 9 moves from place 2 to 3 and the new one takes its spot. Room runs out at 2 inline plus the
// overflow capacity, so the third component allocates 4 places and the seventh grows them to 8.
void Entity::Insert(int index, IComponent* component) {
  const std::size_t at = Place(index);
  const std::size_t count = componentCount_;
  if (count == kInlineComponents + std::size_t{overflowCapacity_}) {
    // 4, 8, ... 128 at most: every index fits, and the capacity stays a byte.
    const std::size_t grown = overflowCapacity_ == 0 ? 4 : std::size_t{overflowCapacity_} * 2;
    // Allocated before the old array is touched, so a failed allocation leaves the entity
    // unchanged.
    auto* bigger = new IComponent*[grown];
    if (overflow_ != nullptr) std::copy(overflow_, overflow_ + overflowCapacity_, bigger);
    delete[] overflow_;
    overflow_ = bigger;
    overflowCapacity_ = static_cast<std::uint8_t>(grown);
  }
  // Runs from the end downwards, so no pointer is overwritten before it has been moved.
  for (std::size_t i = count; i > at; --i) At(i) = At(i - 1);
  At(at) = component;
  ++componentCount_;
  mask_.Set(index);
}

// The index must be set. Later pointers close the gap, and the overflow array keeps its capacity.
void Entity::Erase(int index) {
  const std::size_t at = Place(index);
  for (std::size_t i = at; i + 1 < componentCount_; ++i) At(i) = At(i + 1);
  --componentCount_;
  mask_.Reset(index);
}

// Reads context_, so callers run CheckIndex first: an entity without a context has 0 components,
// and any index is refused there.
void Entity::CheckEnabled(const char* action, int index) const {
  if (!enabled_) {
    throw Error(std::string("Cannot ") + action + " component " + ComponentText(*context_, index) +
                    ": " + ToString() + " is destroyed.",
                "Do not keep using an entity after Destroy(); its context reuses the object.");
  }
}

void Entity::CheckIndex(const char* action, int index) const {
  if (index < 0 || index >= totalComponents()) {
    throw Error(std::string("Cannot ") + action + " component index " + std::to_string(index) +
                    " on " + ToString() + ": the context has " + std::to_string(totalComponents()) +
                    " components.",
                "Use the index constants of the context's components lookup.");
  }
}

// An empty list gives true here, but false in HasAnyComponent.
bool Entity::HasComponents(const std::vector<int>& indices) const {
  for (int index : indices) {
    if (!HasComponent(index)) return false;
  }
  return true;
}

bool Entity::HasAnyComponent(const std::vector<int>& indices) const {
  for (int index : indices) {
    if (HasComponent(index)) return true;
  }
  return false;
}

// The index check has to come first, because ReturnToPool uses the index unchecked. Observers are
// told last, when the component can already be looked up.
void Entity::AddComponent(int index, IComponent* component) {
  CheckIndex("add", index);
  // A refused instance goes back to the pool, so that a failed Add does not lose a spare.
  if (!enabled_ && component != nullptr) context_->ReturnToPool(index, component);
  CheckEnabled("add", index);
  if (HasComponent(index)) {
    // The instance already in the slot stays in use: only a different spare goes back.
    if (component != nullptr && component != GetComponent(index)) {
      context_->ReturnToPool(index, component);
    }
    throw Error("Cannot add component " + ComponentText(*context_, index) + " to " + ToString() +
                    ": the entity already has it.",
                "Check the has-accessor before adding, or use Replace, which adds when absent.");
  }
  if (component == nullptr) {
    throw Error("Cannot add a null component " + ComponentText(*context_, index) + " to " +
                    ToString() + ".",
                "Take the instance from CreateComponent(index).");
  }
  Insert(index, component);
  context_->OnComponentAdded(*this, index, component);
}

void Entity::ReplaceComponent(int index, IComponent* component) {
  CheckIndex("replace", index);
  if (!enabled_ && component != nullptr) context_->ReturnToPool(index, component);
  CheckEnabled("replace", index);
  if (component == nullptr) {
    throw Error("Cannot replace component " + ComponentText(*context_, index) + " of " +
                    ToString() + " with null.",
                "Use Remove to take a component away.");
  }
  // An absent component takes the add path, so groups are signalled an addition and not a
  // replacement.
  if (!HasComponent(index)) {
    AddComponent(index, component);
    return;
  }
  Swap(index, component);
}

// The component must be present; a null replacement means removal. Putting the same instance back
// still signals a replacement, but it is not pooled, since the pool would then hand out an
// instance in use.
void Entity::Swap(int index, IComponent* replacement) {
  const std::size_t at = Place(index);
  IComponent* previous = At(at);
  if (replacement == nullptr) {
    Erase(index);
    context_->OnComponentRemoved(*this, index, previous);
  } else {
    At(at) = replacement;
    context_->OnComponentReplaced(*this, index, previous, replacement);
  }
  // Back to the pool only after every observer has seen the old instance.
  if (previous != replacement) context_->ReturnToPool(index, previous);
}

void Entity::RemoveComponent(int index) {
  CheckIndex("remove", index);
  CheckEnabled("remove", index);
  if (!HasComponent(index)) {
    throw Error("Cannot remove component " + ComponentText(*context_, index) + " from " +
                    ToString() + ": the entity does not have it.",
                "Check the has-accessor before removing.");
  }
  Swap(index, nullptr);
}

// The mask is read afresh after each Swap, so a component already removed by an observer is
// skipped, and one added above the current index is removed too.
void Entity::RemoveAllComponents() {
  // In index order, one pass: a component an observer adds below the index reached stays.
  for (int index = mask_.NextSet(0); index >= 0 && componentCount_ > 0;
       index = mask_.NextSet(index + 1)) {
    Swap(index, nullptr);
  }
}

void Entity::Release() {
  if (retainCount_ <= 0) {
    throw Error(ToString() + " was released more often than it was retained.",
                "Pair every Release() with an earlier Retain().");
  }
  // An entity held by the context and one collector has count 2: Destroy lowers it to 1, and the
  // collector's Release brings it to 0 and makes the object reusable.
  if (--retainCount_ == 0 && !enabled_) context_->OnEntityReleased(*this);
}

void Entity::Destroy() {
  if (!enabled_) {
    throw Error("Cannot destroy " + ToString() + ": it is already destroyed.",
                "Destroy an entity once; its context reuses the object afterwards.");
  }
  // Components go while the entity is still enabled and in the live set. Then enabled_ must be
  // false before Release, or the object would not be handed back, and OnEntityDestroyed must raise
  // retained_ before OnEntityReleased lowers it.
  RemoveAllComponents();
  enabled_ = false;
  context_->OnEntityDestroyed(*this);
  Release();
}

// Works without a context too, giving "? entity #-1 ()" for an entity that was not yet activated.
std::string Entity::ToString() const {
  std::string text = (context_ != nullptr ? context_->name() : std::string("?")) + " entity #" +
                     std::to_string(creationIndex_) + " (";
  bool first = true;
  for (int index = 0; index < totalComponents(); ++index) {
    if (!HasComponent(index)) continue;
    if (!first) text += ", ";
    text += context_->info().ComponentName(index);
    first = false;
  }
  return text + ")";
}

}  // namespace engine::ecs
