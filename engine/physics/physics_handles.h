#pragma once

#include <cstdint>

namespace engine {

// Who a body belongs to. The physics layer never looks inside: `id` is the owner's identity
// number (the scene object's identity number, unique for the run) and `user` is whatever the
// scene layer wants back in contact reports (typically its scene object).
struct PhysicsOwner {
  std::uint64_t id = 0;
  void* user = nullptr;

  constexpr bool operator==(const PhysicsOwner&) const = default;
};

// Handles to bodies and colliders of one PhysicsWorld. A handle stays safe to use after its
// object is destroyed: the world then reports it as invalid (slots are reused with a new
// generation). A default-constructed handle is always invalid.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live body

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const BodyId&) const = default;
};

struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live collider

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ColliderId&) const = default;
};

}  // namespace engine
