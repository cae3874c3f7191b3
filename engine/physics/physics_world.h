#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/physics/body_def.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider_def.h"
#include "engine/physics/physics_contact.h"
#include "engine/physics/physics_handles.h"
#include "engine/physics/query_filter.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class ContactCollector;

// One 2D physics world per scene, without gravity, stepped by the frame loop at its fixed step.
//
// Everything here runs on the main thread. Trigger-enter notifications are collected while
// Box2D steps and handed to the bodies' handlers at the end of Step(), after the simulation is
// done, so a handler may create, move or destroy bodies freely. A notification whose receiver
// or other collider was destroyed, or whose body was disabled, earlier in the same delivery is
// dropped. A handler that throws ends the delivery; the rest of it is dropped.
//
// Body types for the arena (two bodies meet only if at least one is dynamic): walls, the
// outline, crates and pickups are static; tanks are dynamic (driven by MoveBy); projectiles are
// dynamic bullet bodies carrying a trigger. So shells meet walls, tanks and crates, and tanks
// meet walls, crates and pickups.
//
// Driving: MoveBy() asks for a displacement over the next step. The world turns it into a
// velocity for that one step, so the contact solver keeps the body out of walls: a body pushed
// into a wall at an angle slides along it. After the step the driven body stands still again.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the world by dt seconds (the fixed step, typically 1/60), then delivers the
  // trigger-enter notifications that began during it. Not to be called from a handler. Box2D
  // moves a body at most 2 units per step (120 units per second at 60 steps per second).
  void Step(float dt);

  BodyId CreateBody(const BodyDef& def);
  // Destroys the body with its colliders. Invalid handles are ignored.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  std::size_t BodyCount() const { return liveBodies_; }

  // Colliders. `offset` is the shape's centre in the body's frame, `angle` its rotation there.
  ColliderId AddCircle(BodyId body, float radius, Vector2 offset, const ColliderDef& def);
  ColliderId AddBox(BodyId body, Vector2 halfExtents, Vector2 offset, float angle,
                    const ColliderDef& def);
  // A convex polygon of 3 to 8 points in the body's frame, in any winding.
  ColliderId AddPolygon(BodyId body, std::span<const Vector2> points, const ColliderDef& def);
  // A chain of edges through the points (body frame). Open chains block on the right side
  // looking along the chain; closed chains block on the side `facing` names.
  ColliderId AddEdgeChain(BodyId body, std::span<const Vector2> points, bool loop,
                          const ColliderDef& def, ChainFacing facing = ChainFacing::Inward);
  void RemoveCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  // The body's colliders, most recently added first. Clears `out`.
  void CollidersOf(BodyId body, std::vector<ColliderId>& out) const;

  // Collider facts. Invalid handles give empty values.
  BodyId BodyOf(ColliderId collider) const;
  PhysicsOwner OwnerOf(ColliderId collider) const;
  std::string_view TagOf(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;
  void SetTag(ColliderId collider, std::string_view tag);
  // World-space bounds of the collider (for an edge chain: of all its edges).
  Bounds BoundsOf(ColliderId collider) const;

  // Body state. Angles in degrees counter-clockwise from up; positions in world units.
  PhysicsOwner Owner(BodyId body) const;
  Vector2 Position(BodyId body) const;
  float Angle(BodyId body) const;
  Vector2 Velocity(BodyId body) const;
  // Teleports: no sweep, no sliding; contacts are found at the next step.
  void SetPosition(BodyId body, Vector2 position);
  void SetAngle(BodyId body, float degrees);
  void SetTransform(BodyId body, Vector2 position, float degrees);
  void SetVelocity(BodyId body, Vector2 unitsPerSecond);
  // Asks for a displacement over the next step (accumulates until then). Dynamic bodies stop
  // at and slide along what they hit; kinematic bodies pass through everything; static bodies
  // are teleported at once.
  void MoveBy(BodyId body, Vector2 delta);
  void MoveTo(BodyId body, Vector2 target);
  void SetEnabled(BodyId body, bool enabled);
  bool IsEnabled(BodyId body) const;
  void SetTriggerHandler(BodyId body, TriggerHandler handler);

  // Stops (or, with ignore false, restores) contacts between two colliders. A contact already
  // touching ends at the next step; a restored pair meets again at the next step.
  void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool IsCollisionIgnored(ColliderId a, ColliderId b) const;

  // Overlap queries into the caller's slots. The result is the number of slots filled: every
  // matching collider up to out.size(), so a full buffer means "this many or more". Each
  // collider is reported once (an edge chain is one collider, however many of its edges touch).
  // Disabled bodies are not seen.
  int OverlapCircle(Vector2 center, float radius, std::span<ColliderId> out,
                    const QueryFilter& filter = {}) const;
  // A box of the given half extents, optionally rounded by `rounding` units (a box grown by a
  // disk of that radius).
  int OverlapBox(Vector2 center, Vector2 halfExtents, float rounding, std::span<ColliderId> out,
                 const QueryFilter& filter = {}) const;
  bool AnyOverlapBox(Vector2 center, Vector2 halfExtents, float rounding,
                     const QueryFilter& filter = {}) const;

  // Bounds of every collider matching the filter (the grid scan's first pass). Clears `out`.
  void CollectBounds(const QueryFilter& filter, std::vector<Bounds>& out) const;

 private:
  friend class ContactCollector;

  struct BodySlot {
    b2Body* body = nullptr;
    std::uint32_t generation = 0;
    PhysicsOwner owner;
    // Shared so that a handler running during delivery survives its body being destroyed or
    // given a new handler by itself.
    std::shared_ptr<TriggerHandler> onTriggerEnter;
    Vector2 pendingMove;
    Vector2 stepStart;  // position before the step (bullet sweeps)
    bool hasPendingMove = false;
    bool driven = false;  // was moved by MoveBy this step: stands still after it
    bool bullet = false;
    std::uint32_t nextFree = 0;
  };
  struct ColliderSlot {
    b2Fixture* fixture = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t body = 0;
    std::uint16_t tag = 0;
    bool chain = false;
    std::uint32_t nextFree = 0;
  };
  struct PendingTrigger {
    ColliderId receiver;
    ColliderId other;
  };

  b2Body* BodyPtr(BodyId body) const;
  b2Fixture* FixturePtr(ColliderId collider) const;
  ColliderId IdOf(const b2Fixture* fixture) const;
  ColliderId AddShape(BodyId body, const b2Shape& shape, const ColliderDef& def, bool chain);
  void ReleaseCollider(std::uint32_t index);
  std::uint16_t InternTag(std::string_view tag);
  int FindTag(std::string_view tag) const;  // -1 when no collider ever had it
  bool PassesFilter(const b2Fixture* fixture, const QueryFilter& filter, int tag) const;
  int Overlap(const b2Shape& shape, Vector2 center, std::span<ColliderId> out,
              const QueryFilter& filter, bool stopAtFirst) const;
  void SweepBullets();
  void DeliverTriggers();

  std::unique_ptr<ContactCollector> collector_;
  std::unique_ptr<b2World> world_;
  // Deques: slots keep their address while a handler creates bodies during delivery.
  std::deque<BodySlot> bodies_;
  std::deque<ColliderSlot> colliders_;
  std::uint32_t freeBody_ = 0;      // 1-based index of a free slot, 0 when none
  std::uint32_t freeCollider_ = 0;  // 1-based
  std::size_t liveBodies_ = 0;
  std::deque<std::string> tags_;             // interned; index 0 is the empty tag; never shrinks
  std::vector<std::uint64_t> ignoredPairs_;  // sorted keys of collider-index pairs
  std::vector<PendingTrigger> pending_;
  std::vector<PendingTrigger> delivering_;
  std::vector<b2Fixture*> sweepHits_;
  mutable std::vector<std::uint32_t> queryScratch_;
  bool deliveringNow_ = false;
};

}  // namespace engine
