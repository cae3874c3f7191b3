/*
 * Keeps a physics body and its scene object in step. PreStep pushes position and angle changes
 * made by code into the body, and PostStep brings back the position alone, so the object's
 * rotation is not written here. lastPosition_ and lastRotation_ hold what both sides last agreed
 * on.
 */
#include "engine/world/rigid_body_2d.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

BodyId RigidBody2D::EnsureBody(World& world) {
  PhysicsWorld& physics = world.physics();
  // Repeated calls return the same body, as a collider, OnAttach and PreStep may each ask for it.
  if (physics.IsValid(body_)) return body_;
  SceneObject& object = *sceneObject();
  BodyDef def;
  def.type = bodyType;
  def.position = object.position();
  def.angle = object.rotation();
  def.bullet = bullet;
  def.linearDamping = linearDamping;
  def.owner = PhysicsOwner{static_cast<std::uint64_t>(object.instanceId()), &object};
  def.onTriggerEnter = world.MakeTriggerHandler();
  body_ = physics.CreateBody(def);
  lastPosition_ = def.position;
  lastRotation_ = def.angle;
  return body_;
}

void RigidBody2D::OnAttach(World& world) {
  EnsureBody(world);
}

void RigidBody2D::OnDetach(World& world) {
  world.physics().DestroyBody(body_);
  body_ = {};
}

void RigidBody2D::MoveBy(Vector2 delta) {
  if (world() != nullptr && attached()) world()->physics().MoveBy(body_, delta);
}

void RigidBody2D::SetVelocity(Vector2 unitsPerSecond) {
  if (world() != nullptr && attached()) world()->physics().SetVelocity(body_, unitsPerSecond);
}

Vector2 RigidBody2D::velocity() const {
  return world() != nullptr && attached() ? world()->physics().Velocity(body_) : Vector2{};
}

void RigidBody2D::PreStep(World& world) {
  PhysicsWorld& physics = world.physics();
  if (!physics.IsValid(body_)) EnsureBody(world);
  const SceneObject& object = *sceneObject();
  const Vector2 p = object.position();
  const float r = object.rotation();
  if (p != lastPosition_) physics.SetPosition(body_, p);
  if (r != lastRotation_) physics.SetAngle(body_, r);
  lastPosition_ = p;
  lastRotation_ = r;
}

void RigidBody2D::PostStep(World& world) {
  if (bodyType == BodyType::Static) return;
  if (stopAfterStep) world.physics().SetVelocity(body_, {});
  SceneObject& object = *sceneObject();
  object.SetPosition(world.physics().Position(body_));
  // Read back from the object, since the value may be rounded on its way through the parent's
  // transform, and PreStep would take any difference for a move by code.
  lastPosition_ = object.position();
}

}  // namespace engine
