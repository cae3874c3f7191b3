#pragma once

#include <string_view>

#include "engine/physics/physics_handles.h"

namespace engine {

// One trigger-enter notification, as its receiver sees it. `self` is the receiver's collider,
// `other` the collider it began to touch. The tag view stays valid for the world's lifetime.
struct PhysicsContact {
  ColliderId self;
  ColliderId other;
  BodyId otherBody;
  PhysicsOwner otherOwner;  // otherOwner.id is the other object's identity number
  std::string_view otherTag;
  bool otherIsTrigger = false;
};

}  // namespace engine
