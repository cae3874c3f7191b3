#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {

class PhysicsWorld;

// Box2D's contact listener and filter for one PhysicsWorld. It turns begin-contact callbacks
// that involve a trigger into queued notifications (delivered by the world after the step),
// counts an edge chain's child contacts so a chain begins touching once, and applies the
// world's ignored collider pairs. Lives exactly as long as its world.
class ContactCollector final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactCollector(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  // Bullet sweeps report pairs their triggers passed through; the contact Box2D may begin for
  // the same pair within the next two steps is then not reported again.
  void BeginStep() {
    ++step_;
    ExpireSwept();
  }
  bool IsSwept(std::uint64_t key) const;
  void AddSwept(std::uint64_t key);

  static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
  }

 private:
  struct PairCount {
    std::uint64_t key;
    int touching;
  };
  struct SweptPair {
    std::uint64_t key;
    std::uint64_t expires;
  };

  void ExpireSwept();
  // Returns the touching count after applying delta, for a pair that includes a chain.
  int AddChainTouch(std::uint64_t key, int delta);

  PhysicsWorld& world_;
  std::vector<PairCount> chainTouches_;
  std::vector<SweptPair> swept_;
  std::uint64_t step_ = 0;
};

}  // namespace engine
