/*
 * Turns Box2D contact callbacks into trigger notes on the world's pending_ queue, two per pair,
 * and vetoes ignored pairs. Callbacks arrive while Box2D is stepping, so no handler runs here; the
 * world delivers the queue afterwards. Pairs are known by PairKey, which is the same whichever
 * fixture comes first, and the chain counts and swept entries are both looked up by it.
 */
#include "engine/physics/contact_collector.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Fixtures of ours carry their collider slot index + 1.
std::uint32_t SlotOf(const b2Fixture* fixture) {
  return static_cast<std::uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer - 1);
}

bool IsChain(const b2Fixture* fixture) {
  return fixture->GetType() == b2Shape::e_chain;
}

}  // namespace

void ContactCollector::BeginContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  if (!a->IsSensor() && !b->IsSensor()) return;
  const std::uint32_t ia = SlotOf(a);
  const std::uint32_t ib = SlotOf(b);
  const std::uint64_t key = PairKey(ia, ib);
  // A chain makes one contact per touching edge; the pair begins with the first of them.
  if ((IsChain(a) || IsChain(b)) && AddChainTouch(key, +1) != 1) return;
  // The sweep has already queued this pair, so the entry is used up here and a later fresh contact
  // is reported again.
  auto sweptIt = std::find_if(swept_.begin(), swept_.end(),
                              [key](const SweptPair& p) { return p.key == key; });
  if (sweptIt != swept_.end()) {
    swept_.erase(sweptIt);
    return;
  }
  // The generations are recorded now so that delivery can tell if a collider was destroyed in
  // between.
  const ColliderId ca{ia, world_.colliders_[ia].generation};
  const ColliderId cb{ib, world_.colliders_[ib].generation};
  world_.pending_.push_back({ca, cb});
  world_.pending_.push_back({cb, ca});
}

void ContactCollector::EndContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  if (!a->IsSensor() && !b->IsSensor()) return;
  // Each ending edge contact lowers the count: a trigger on two edges goes 2, 1, 0, and the next
  // touch is an enter again.
  if (IsChain(a) || IsChain(b)) AddChainTouch(PairKey(SlotOf(a), SlotOf(b)), -1);
}

bool ContactCollector::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (!b2ContactFilter::ShouldCollide(a, b)) return false;
  if (world_.ignoredPairs_.empty()) return true;
  // The binary search relies on ignoredPairs_ being sorted, which IgnoreCollision maintains.
  return !std::binary_search(world_.ignoredPairs_.begin(), world_.ignoredPairs_.end(),
                             PairKey(SlotOf(a), SlotOf(b)));
}

bool ContactCollector::IsSwept(std::uint64_t key) const {
  return std::any_of(swept_.begin(), swept_.end(),
                     [key](const SweptPair& p) { return p.key == key; });
}

void ContactCollector::AddSwept(std::uint64_t key) {
  // A pair swept in step 10 expires at 12: it still suppresses during steps 11 and 12 and is
  // dropped as step 13 begins.
  swept_.push_back({key, step_ + 2});
}

void ContactCollector::ExpireSwept() {
  std::erase_if(swept_, [this](const SweptPair& p) { return p.expires < step_; });
}

int ContactCollector::AddChainTouch(std::uint64_t key, int delta) {
  auto it = std::find_if(chainTouches_.begin(), chainTouches_.end(),
                         [key](const PairCount& p) { return p.key == key; });
  if (it == chainTouches_.end()) {
    // An end without a counted begin must not create an entry, or the next begin would not count
    // as the first.
    if (delta <= 0) return 0;
    chainTouches_.push_back({key, delta});
    return delta;
  }
  it->touching += delta;
  // Read the count before erasing, which invalidates the iterator.
  const int now = it->touching;
  if (now <= 0) chainTouches_.erase(it);
  return now;
}

}  // namespace engine
