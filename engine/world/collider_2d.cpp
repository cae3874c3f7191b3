/*
 * Ties a scene object's shape to a physics body, either the nearest enabled RigidBody2D up the
 * hierarchy or a static body made for it. Build does the work for both OnAttach and PreStep, and
 * the shape fields are read only there, so later edits to radius or points wait for the next
 * Build. PreStep also follows tag changes and moves an owned body.
 */
#include "engine/world/collider_2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/world.h"

namespace engine {

RigidBody2D* Collider2D::FindBody() const {
  for (SceneObject* o = sceneObject(); o != nullptr; o = o->parent()) {
    // A disabled body is passed over, and the search goes on with the parent.
    if (auto* rb = o->GetBehaviour<RigidBody2D>(); rb != nullptr && rb->enabled()) return rb;
  }
  return nullptr;
}

void Collider2D::OnAttach(World& world) {
  Build(world);
}

void Collider2D::Build(World& world) {
  PhysicsWorld& physics = world.physics();
  SceneObject& object = *sceneObject();
  RigidBody2D* rb = FindBody();
  // The shape's frame relative to the body: identity on the body's own object.
  Vector2 origin;
  float turn = 0.0f;
  if (rb != nullptr) {
    // EnsureBody makes the body if it does not exist yet, so the attach order of the two
    // components does not matter.
    body_ = rb->EnsureBody(world);
    ownBody_ = false;
    const SceneObject& bodyObject = *rb->sceneObject();
    if (&bodyObject != &object) {
      // With an unscaled body object at (10, 0) turned 90 degrees and this object at (10, 2)
      // turned 120, origin is (2, 0) and turn is 30.
      origin = bodyObject.InverseTransformPoint(object.position());
      turn = object.rotation() - bodyObject.rotation();
    }
  } else {
    BodyDef def;
    def.type = BodyType::Static;
    def.position = object.position();
    def.angle = object.rotation();
    def.owner = PhysicsOwner{static_cast<std::uint64_t>(object.instanceId()), &object};
    def.onTriggerEnter = world.MakeTriggerHandler();
    body_ = physics.CreateBody(def);
    ownBody_ = true;
    lastPosition_ = def.position;
    lastRotation_ = def.angle;
  }
  auto place = [&](Vector2 p) { return origin + Rotate(p, turn); };

  appliedTag_ = tag.empty() ? object.tag() : tag;
  ColliderDef def;
  def.tag = appliedTag_;
  def.trigger = trigger;
  def.density = density;
  def.friction = friction;
  switch (shapeKind) {
    case ColliderShape::Circle:
      collider_ = physics.AddCircle(body_, radius, place(offset), def);
      break;
    case ColliderShape::Box:
      collider_ = physics.AddBox(body_, size * 0.5f, place(offset), angle + turn, def);
      break;
    case ColliderShape::Polygon:
    case ColliderShape::EdgeChain: {
      std::vector<Vector2> placed;
      placed.reserve(points.size());
      for (Vector2 p : points) placed.push_back(place(p));
      collider_ = shapeKind == ColliderShape::Polygon
                      ? physics.AddPolygon(body_, placed, def)
                      : physics.AddEdgeChain(body_, placed, loop, def, facing);
      break;
    }
  }
  // On a shared body the owner is the ancestor's object, so this link is what names the shape's
  // own object.
  world.LinkCollider(collider_, object.instanceId());
}

void Collider2D::OnDetach(World& world) {
  world.UnlinkCollider(collider_);
  world.physics().RemoveCollider(collider_);
  // A shared body is left alone, because its RigidBody2D destroys it.
  if (ownBody_) world.physics().DestroyBody(body_);
  collider_ = {};
  body_ = {};
  ownBody_ = false;
}

void Collider2D::OnWorldGone() {
  collider_ = {};
  body_ = {};
}

Bounds Collider2D::bounds() const {
  if (world() == nullptr || !attached()) return {};
  return world()->physics().BoundsOf(collider_);
}

void Collider2D::PreStep(World& world) {
  PhysicsWorld& physics = world.physics();
  if (!physics.IsValid(collider_)) {
    // The body it sat on was destroyed under it (the body's object was hidden and shown
    // again): build it anew on the current body.
    world.UnlinkCollider(collider_);
    Build(world);
  }
  const SceneObject& object = *sceneObject();
  if (tag.empty() && object.tag() != appliedTag_) {
    appliedTag_ = object.tag();
    physics.SetTag(collider_, appliedTag_);
  }
  // A shape on a shared body moves with it; only an owned body has to be moved here.
  if (!ownBody_) return;
  const Vector2 p = object.position();
  const float r = object.rotation();
  if (p != lastPosition_ || r != lastRotation_) physics.SetTransform(body_, p, r);
  lastPosition_ = p;
  lastRotation_ = r;
}

}  // namespace engine
