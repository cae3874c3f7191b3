#pragma once

#include <functional>

#include "engine/core/vector2.h"
#include "engine/physics/physics_contact.h"
#include "engine/physics/physics_handles.h"

namespace engine {

// Static bodies never move (walls). Kinematic bodies move only where they are put and make no
// contact with static bodies, not even through triggers. Dynamic bodies are moved by the
// solver: anything that must stop at walls or notice walls (tanks, projectiles) is dynamic.
enum class BodyType { Static, Kinematic, Dynamic };

using TriggerHandler = std::function<void(const PhysicsContact&)>;

struct BodyDef {
  BodyType type = BodyType::Static;
  Vector2 position;    // world units
  float angle = 0.0f;  // degrees, counter-clockwise from the up axis
  // Continuous collision for a fast body: solid colliders stop at what they would skip over in
  // one step, and its triggers report what their centre passed through during the step.
  bool bullet = false;
  bool fixedRotation = true;  // contacts never spin the body; SetAngle still turns it
  float linearDamping = 0.0f;
  bool enabled = true;  // a disabled body has no contacts and is skipped by queries
  PhysicsOwner owner;
  // Called after the step that began a contact between one of this body's colliders and
  // another collider, where at least one of the two is a trigger. May be empty.
  TriggerHandler onTriggerEnter;
};

}  // namespace engine
