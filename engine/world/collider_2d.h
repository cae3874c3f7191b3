#pragma once

#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider_def.h"
#include "engine/physics/physics_handles.h"
#include "engine/world/world_component.h"

namespace engine {

class RigidBody2D;

enum class ColliderShape { Circle, Box, Polygon, EdgeChain };

// A collider shape of a scene object, in the object's own space (offset, angle, points; the
// object's scale is not applied). It belongs to the RigidBody2D of its object or of the nearest
// ancestor that has one; without any, it gets a static body of its own that follows the object
// (walls, obstacles, pickups).
//
// Tag: `tag` when set, else the object's tag, followed as the object's tag changes (checked
// before every physics step). Trigger colliders report contacts and never push.
class Collider2D : public WorldComponent {
 public:
  ColliderShape shapeKind = ColliderShape::Circle;
  float radius = 0.5f;          // circle
  Vector2 size{1.0f, 1.0f};     // box: full width and height
  Vector2 offset;               // circle and box centre
  float angle = 0.0f;           // box rotation, degrees
  std::vector<Vector2> points;  // polygon (3..8, convex) or edge chain
  bool loop = false;            // edge chain: closed
  ChainFacing facing = ChainFacing::Inward;
  std::string tag;  // empty: the object's tag
  bool trigger = false;
  float density = 1.0f;
  float friction = 0.0f;

  ColliderShape shape() const { return shapeKind; }
  // Null handle while not live.
  ColliderId collider() const { return collider_; }
  // The body the shape sits on (its own or the ancestor's).
  BodyId body() const { return body_; }
  // World bounds of the shape; empty while not live.
  Bounds bounds() const;
  const std::string& effectiveTag() const { return appliedTag_; }

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;

 private:
  void PreStep(World& world) override;
  void OnWorldGone() override;
  RigidBody2D* FindBody() const;
  void Build(World& world);

  ColliderId collider_;
  BodyId body_;
  bool ownBody_ = false;
  std::string appliedTag_;
  Vector2 lastPosition_;
  float lastRotation_ = 0.0f;
};

}  // namespace engine
