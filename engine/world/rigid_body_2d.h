#pragma once

#include "engine/core/vector2.h"
#include "engine/physics/body_def.h"
#include "engine/physics/physics_handles.h"
#include "engine/world/world_component.h"

namespace engine {

// The physics body of a scene object. Colliders on the object and on its children (that have
// no body of their own) are shapes of this body.
//
// Transforms: before each physics step a body whose object was moved or turned by code is
// teleported to the object's world transform; after the step the object of a dynamic or
// kinematic body takes the body's position. The body is made when the component goes live and
// destroyed when it stops being live (a pooled object gets a fresh body each time it is shown).
class RigidBody2D : public WorldComponent {
 public:
  BodyType bodyType = BodyType::Dynamic;
  // Continuous collision and swept triggers for fast bodies (projectiles).
  bool bullet = false;
  float linearDamping = 0.0f;
  // Stands still after every step: a body driven only by MoveBy (a tank) does not drift away
  // after another body pushed it. Leave it off for bodies given a velocity (projectiles).
  bool stopAfterStep = false;

  // Asks for a displacement (world units) over the next physics step: a dynamic body stops at
  // walls and slides along them when it meets them at an angle. Displacements asked before a
  // step add up. Ignored while not live.
  void MoveBy(Vector2 delta);
  // Units per second, kept until changed (projectiles).
  void SetVelocity(Vector2 unitsPerSecond);
  Vector2 velocity() const;

  // Null handle while not live.
  BodyId body() const { return body_; }
  // Makes the body now if it does not exist yet (a collider going live before this component).
  BodyId EnsureBody(World& world);

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;

 private:
  void PreStep(World& world) override;
  void PostStep(World& world) override;
  void OnWorldGone() override { body_ = {}; }

  BodyId body_;
  Vector2 lastPosition_;
  float lastRotation_ = 0.0f;
};

}  // namespace engine
