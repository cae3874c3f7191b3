/*
 * Wraps a Box2D world behind generation-checked handles, with bodies and colliders held in
 * reusable slots. Step turns requested moves into velocities, runs Box2D, sweeps fast triggers and
 * then delivers queued trigger notes, so handlers run when the Box2D world is unlocked and may
 * create or destroy objects. Each fixture's user data leads back to its collider slot, which in
 * turn names its body slot. Queries ask Box2D's broad phase for candidates and then test exact
 * shapes, sharing one scratch list, so they must not be nested or run from several threads.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/core/error.h"
#include "engine/physics/contact_collector.h"

namespace engine {

namespace {

// Angles are degrees in this class's interface and radians inside Box2D; the conversion happens
// wherever an angle crosses over.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  // Reached just for a value outside the enum; such a body is made static.
  return b2_staticBody;
}

std::uint32_t SlotOf(const b2Fixture* fixture) {
  // User data holds the slot index plus one, so slot 0 is stored as 1. The const_cast is there
  // because GetUserData is not a const method.
  return static_cast<std::uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer - 1);
}

Bounds FixtureBounds(const b2Fixture* fixture) {
  const b2Shape* shape = fixture->GetShape();
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  b2AABB total;
  // A shape has at least one child, so the first box seeds the union; the loop adds the others,
  // which only a chain has. The boxes come from the current transform, not from the enlarged ones
  // Box2D keeps for its broad phase. Polygon boxes include the shape's small skin radius.
  shape->ComputeAABB(&total, xf, 0);
  for (int child = 1; child < shape->GetChildCount(); ++child) {
    b2AABB box;
    shape->ComputeAABB(&box, xf, child);
    total.Combine(box);
  }
  return {FromB2(total.lowerBound), FromB2(total.upperBound)};
}

// Whether segment ab crosses segment cd (touching counts).
bool SegmentsCross(b2Vec2 a, b2Vec2 b, b2Vec2 c, b2Vec2 d) {
  // Each pair of cross products tells on which side of one segment the other's ends lie. For
  // a(0,0) b(2,0) and c(1,-1) d(1,1), d1 is -2 and d2 is 2, d3 is 2 and d4 is -2: both pairs
  // differ in sign, so the segments cross.
  const float d1 = b2Cross(b - a, c - a);
  const float d2 = b2Cross(b - a, d - a);
  const float d3 = b2Cross(d - c, a - c);
  const float d4 = b2Cross(d - c, b - c);
  return ((d1 <= 0.0f && d2 >= 0.0f) || (d1 >= 0.0f && d2 <= 0.0f)) &&
         ((d3 <= 0.0f && d4 >= 0.0f) || (d3 >= 0.0f && d4 <= 0.0f));
}

// Shoelace formula: positive for counter-clockwise points, negative for clockwise ones. (0,0),
// (2,0), (2,1), (0,1) sums to 4 and gives 2. An empty span gives 0, since the loop with its modulo
// is not entered.
float SignedArea(std::span<const Vector2> points) {
  float area = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : collector_(std::make_unique<ContactCollector>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
  // The collector is both listener and filter: as listener it fills pending_, as filter it reads
  // ignoredPairs_.
  world_->SetContactListener(collector_.get());
  world_->SetContactFilter(collector_.get());
  // A sleeping body neither updates its contacts nor notices a trigger teleported onto it; the
  // arenas are small enough to keep every body awake.
  world_->SetAllowSleeping(false);
  tags_.emplace_back();  // tag 0: untagged
  // Reserved up front and reused between steps and queries, so ordinary frames need no allocation
  // here.
  pending_.reserve(64);
  delivering_.reserve(64);
  sweepHits_.reserve(16);
  queryScratch_.reserve(32);
}

// The b2World goes first: its destruction may still call into the collector.
PhysicsWorld::~PhysicsWorld() {
  world_->SetContactListener(nullptr);
  world_.reset();
}

void PhysicsWorld::Step(float dt) {
  // A nested step would swap the list that DeliverTriggers is still walking.
  if (deliveringNow_) throw Error("PhysicsWorld::Step called from a trigger handler");
  if (dt <= 0.0f) return;  // paused: requested moves wait for a real step
  for (BodySlot& slot : bodies_) {
    if (slot.body == nullptr) continue;
    if (slot.hasPendingMove) {
      // The velocity that covers the requested distance in exactly one step: 0.5 units with dt
      // 0.02 becomes 25 units per second. Going through the solver lets a dynamic body stop at
      // walls. It replaces any velocity set earlier for this step.
      slot.body->SetLinearVelocity(ToB2(slot.pendingMove / dt));
      slot.body->SetAwake(true);
      slot.pendingMove = {};
      slot.hasPendingMove = false;
      slot.driven = true;
    }
    // Taken just before the step, so a jump made with SetPosition between steps is not part of the
    // swept path.
    if (slot.bullet) slot.stepStart = FromB2(slot.body->GetPosition());
  }
  collector_->BeginStep();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Must follow the Box2D step, whose end positions it needs, and precede delivery, so that swept
  // notes go out in the same step.
  SweepBullets();
  for (BodySlot& slot : bodies_) {
    if (slot.body == nullptr || !slot.driven) continue;
    // The velocity stood for one step's move; left in place, the body would keep gliding. It is
    // cleared before delivery so that a velocity set by a handler survives.
    slot.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    slot.driven = false;
  }
  DeliverTriggers();
}

// A trigger on a fast body may start and finish crossing a thin collider (an edge) inside one
// step, where Box2D's discrete overlap test never sees it. The centre's path during the step is
// ray cast, and every collider it crossed that the trigger is not already touching is reported
// as if the trigger had begun to touch it. Only the centre's path is swept: a fast trigger that
// grazes a collider without its centre crossing it is found only if a step ends overlapping.
void PhysicsWorld::SweepBullets() {
  for (std::uint32_t index = 0; index < bodies_.size(); ++index) {
    BodySlot& slot = bodies_[index];
    if (slot.body == nullptr || !slot.bullet || !slot.body->IsEnabled() ||
        slot.body->GetType() != b2_dynamicBody) {
      continue;
    }
    const b2Vec2 p1 = slot.body->GetPosition();
    const b2Vec2 p0 = ToB2(slot.stepStart);
    // Compares squared distance: a body that moved less than 0.0001 units has no path worth
    // casting.
    if (b2DistanceSquared(p0, p1) < 1e-8f) continue;
    bool hasTrigger = false;
    for (b2Fixture* f = slot.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      hasTrigger = hasTrigger || f->IsSensor();
    }
    if (!hasTrigger) continue;

    struct Collect final : b2QueryCallback {
      std::vector<b2Fixture*>* hits;
      b2Body* self;
      b2Vec2 p0;
      b2Vec2 p1;
      bool ReportFixture(b2Fixture* fixture) override {
        // Skips the body's own colliders, and a chain already collected, since the query reports a
        // chain once per nearby edge.
        if (fixture->GetBody() == self ||
            std::find(hits->begin(), hits->end(), fixture) != hits->end()) {
          return true;
        }
        if (Crosses(fixture)) hits->push_back(fixture);
        return true;
      }
      // Chain edges are tested from both sides (Box2D's ray cast sees only their front).
      bool Crosses(const b2Fixture* fixture) const {
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        if (shape->GetType() == b2Shape::e_chain) {
          const auto* chain = static_cast<const b2ChainShape*>(shape);
          for (int child = 0; child < chain->GetChildCount(); ++child) {
            b2EdgeShape edge;
            chain->GetChildEdge(&edge, child);
            if (SegmentsCross(p0, p1, b2Mul(xf, edge.m_vertex1), b2Mul(xf, edge.m_vertex2))) {
              return true;
            }
          }
          return false;
        }
        // The ray runs over the whole path from p0 to p1. Box2D gives no hit when it starts inside
        // a circle or polygon; that overlap is left to the ordinary contact test.
        b2RayCastInput input{p0, p1, 1.0f};
        b2RayCastOutput output;
        return fixture->RayCast(&output, input, 0);
      }
    } collect;
    sweepHits_.clear();
    collect.hits = &sweepHits_;
    collect.self = slot.body;
    collect.p0 = p0;
    collect.p1 = p1;
    // The box around the path gathers candidates; Crosses then decides. Its corners need min and
    // max because the body may have moved in any direction.
    b2AABB path;
    path.lowerBound = b2Min(p0, p1);
    path.upperBound = b2Max(p0, p1);
    world_->QueryAABB(&collect, path);

    for (b2Fixture* hit : sweepHits_) {
      for (b2Fixture* trigger = slot.body->GetFixtureList(); trigger != nullptr;
           trigger = trigger->GetNext()) {
        // The contact filter is asked by hand because the ray cast knows nothing of it; without
        // this, ignored pairs would still be reported.
        if (!trigger->IsSensor() || !collector_->ShouldCollide(trigger, hit)) continue;
        // A pair with a chain may have one contact per edge, so the walk goes on until some
        // contact of the pair is touching.
        bool touching = false;
        for (b2ContactEdge* edge = slot.body->GetContactList(); edge != nullptr && !touching;
             edge = edge->next) {
          const b2Contact* c = edge->contact;
          const bool samePair = (c->GetFixtureA() == trigger && c->GetFixtureB() == hit) ||
                                (c->GetFixtureA() == hit && c->GetFixtureB() == trigger);
          touching = samePair && c->IsTouching();
        }
        const std::uint64_t key = ContactCollector::PairKey(SlotOf(trigger), SlotOf(hit));
        // A touching pair was already reported when its contact began, and a swept key was
        // reported by a recent sweep, perhaps earlier in this one.
        if (touching || collector_->IsSwept(key)) continue;
        // Recorded so that a contact Box2D begins for this pair shortly afterwards is swallowed by
        // BeginContact.
        collector_->AddSwept(key);
        const ColliderId a = IdOf(trigger);
        const ColliderId b = IdOf(hit);
        pending_.push_back({a, b});
        pending_.push_back({b, a});
      }
    }
  }
}

void PhysicsWorld::DeliverTriggers() {
  if (pending_.empty()) return;
  // delivering_ is empty between deliveries, so the swap empties pending_ while both vectors keep
  // their storage.
  delivering_.swap(pending_);
  pending_.clear();
  // A handler may throw (game errors are not caught); the world stays usable.
  struct DeliveryScope {
    PhysicsWorld& world;
    explicit DeliveryScope(PhysicsWorld& w) : world(w) { world.deliveringNow_ = true; }
    // Runs on a throw too: the notes not yet delivered are dropped, and Step can be called again.
    ~DeliveryScope() {
      world.deliveringNow_ = false;
      world.delivering_.clear();
    }
  } scope(*this);
  for (const PendingTrigger& note : delivering_) {
    // Either side may have been destroyed by an earlier handler of this delivery.
    if (!IsValid(note.receiver) || !IsValid(note.other)) continue;
    // Looked up afresh for each note, because a handler may create bodies or colliders and so move
    // the slots in memory. These references must not be used after the handler call.
    BodySlot& receiver = bodies_[colliders_[note.receiver.index].body];
    const ColliderSlot& other = colliders_[note.other.index];
    const BodySlot& otherBody = bodies_[other.body];
    // An earlier handler may have disabled either body or removed the receiver's handler since the
    // note was queued.
    if (!receiver.onTriggerEnter || !receiver.body->IsEnabled() || !otherBody.body->IsEnabled()) {
      continue;
    }
    PhysicsContact contact;
    contact.self = note.receiver;
    contact.other = note.other;
    contact.otherBody = {other.body, otherBody.generation};
    contact.otherOwner = otherBody.owner;
    contact.otherTag = tags_[other.tag];
    contact.otherIsTrigger = other.fixture->IsSensor();
    // This copy keeps the function alive while it runs, even if the handler destroys its own body
    // or installs another handler.
    const std::shared_ptr<TriggerHandler> handler = receiver.onTriggerEnter;
    (*handler)(contact);
  }
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  std::uint32_t index;
  // Free slots form a linked list of index plus one, with 0 as its end. After destroying slot 4
  // and then slot 2, freeBody_ is 3 and slot 2's nextFree is 5, so the next two bodies get slots 2
  // and 4.
  if (freeBody_ != 0) {
    index = freeBody_ - 1;
    freeBody_ = bodies_[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  BodySlot& slot = bodies_[index];
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position = ToB2(def.position);
  bd.angle = def.angle * kDegToRad;
  bd.bullet = def.bullet;
  bd.fixedRotation = def.fixedRotation;
  bd.linearDamping = def.linearDamping;
  bd.enabled = def.enabled;
  bd.userData.pointer = index + 1;
  slot.body = world_->CreateBody(&bd);
  // A new generation makes old handles to a reused slot fail IsValid. At 0xffffffff the addition
  // wraps to 0, which means no body, so 1 is used instead.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  slot.owner = def.owner;
  // Kept in a shared_ptr so that DeliverTriggers can hold on to the handler cheaply during a call.
  slot.onTriggerEnter =
      def.onTriggerEnter ? std::make_shared<TriggerHandler>(def.onTriggerEnter) : nullptr;
  slot.pendingMove = {};
  // Reset with the other per-step fields, so that a reused slot carries nothing over from its
  // former body.
  slot.stepStart = def.position;
  slot.hasPendingMove = false;
  slot.driven = false;
  slot.bullet = def.bullet;
  slot.nextFree = 0;
  ++liveBodies_;
  return {index, slot.generation};
}

void PhysicsWorld::DestroyBody(BodyId body) {
  if (!IsValid(body)) return;
  BodySlot& slot = bodies_[body.index];
  for (b2Fixture* f = slot.body->GetFixtureList(); f != nullptr;) {
    // The next pointer and the slot index are read first, because DestroyFixture frees the
    // fixture. Destroying it ends its touching contacts, which lowers the collector's chain counts
    // while the slot is still taken; only then may the slot be released.
    b2Fixture* next = f->GetNext();
    const std::uint32_t ci = SlotOf(f);
    slot.body->DestroyFixture(f);
    ReleaseCollider(ci);
    f = next;
  }
  world_->DestroyBody(slot.body);
  // The generation stays as it is until reuse, so this null pointer is what makes old handles
  // invalid in the meantime.
  slot.body = nullptr;
  slot.onTriggerEnter.reset();
  slot.owner = {};
  slot.nextFree = freeBody_;
  freeBody_ = body.index + 1;
  --liveBodies_;
}

bool PhysicsWorld::IsValid(BodyId body) const {
  // Index and generation alone are not enough: a destroyed body's slot keeps its generation until
  // it is reused, and just the null pointer shows that it is gone.
  return body.generation != 0 && body.index < bodies_.size() &&
         bodies_[body.index].generation == body.generation && bodies_[body.index].body != nullptr;
}

bool PhysicsWorld::IsValid(ColliderId collider) const {
  return collider.generation != 0 && collider.index < colliders_.size() &&
         colliders_[collider.index].generation == collider.generation &&
         colliders_[collider.index].fixture != nullptr;
}

b2Body* PhysicsWorld::BodyPtr(BodyId body) const {
  return IsValid(body) ? bodies_[body.index].body : nullptr;
}

b2Fixture* PhysicsWorld::FixturePtr(ColliderId collider) const {
  return IsValid(collider) ? colliders_[collider.index].fixture : nullptr;
}

ColliderId PhysicsWorld::IdOf(const b2Fixture* fixture) const {
  // Needs a live fixture, whose slot then holds its current generation.
  const std::uint32_t index = SlotOf(fixture);
  return {index, colliders_[index].generation};
}

std::uint16_t PhysicsWorld::InternTag(std::string_view tag) {
  const int found = FindTag(tag);
  if (found >= 0) return static_cast<std::uint16_t>(found);
  // Indices are stored in 16 bits. The last tag accepted gets index 65534; entries are not
  // removed, so an index stays good once given.
  if (tags_.size() >= 0xffff) throw Error("Too many collider tags", "tags are a small fixed set");
  tags_.emplace_back(tag);
  return static_cast<std::uint16_t>(tags_.size() - 1);
}

int PhysicsWorld::FindTag(std::string_view tag) const {
  for (std::size_t i = 0; i < tags_.size(); ++i) {
    // A linear search with exact comparison; callers do it once per query and then compare numbers
    // for each collider.
    if (tags_[i] == tag) return static_cast<int>(i);
  }
  return -1;
}

// The shared end of the Add methods: takes a slot, fills in the fixture definition and returns the
// handle. Box2D clones the shape in CreateFixture, so callers may pass a local one.
ColliderId PhysicsWorld::AddShape(BodyId body, const b2Shape& shape, const ColliderDef& def,
                                  bool chain) {
  b2Body* b = BodyPtr(body);
  if (b == nullptr) throw Error("Collider added to a destroyed body");
  std::uint32_t index;
  if (freeCollider_ != 0) {
    index = freeCollider_ - 1;
    freeCollider_ = colliders_[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(colliders_.size());
    colliders_.emplace_back();
  }
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.isSensor = def.trigger;
  fd.density = def.density;
  fd.friction = def.friction;
  fd.restitution = def.restitution;
  // Must be set before CreateFixture, because the callbacks and queries find the slot through it.
  fd.userData.pointer = index + 1;
  ColliderSlot& slot = colliders_[index];
  slot.tag = InternTag(def.tag);  // may throw: before the fixture exists
  slot.fixture = b->CreateFixture(&fd);
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  slot.body = body.index;
  slot.chain = chain;
  slot.nextFree = 0;
  return {index, slot.generation};
}

ColliderId PhysicsWorld::AddCircle(BodyId body, float radius, Vector2 offset,
                                   const ColliderDef& def) {
  b2CircleShape shape;
  shape.m_radius = radius;
  shape.m_p = ToB2(offset);
  return AddShape(body, shape, def, false);
}

ColliderId PhysicsWorld::AddBox(BodyId body, Vector2 halfExtents, Vector2 offset, float angle,
                                const ColliderDef& def) {
  // SetAsBox takes half extents, so (1, 0.5) makes a box 2 wide and 1 high, turned by angle about
  // its own centre at offset.
  b2PolygonShape shape;
  shape.SetAsBox(halfExtents.x, halfExtents.y, ToB2(offset), angle * kDegToRad);
  return AddShape(body, shape, def, false);
}

ColliderId PhysicsWorld::AddPolygon(BodyId body, std::span<const Vector2> points,
                                    const ColliderDef& def) {
  // Checked before the copy below, since the vertices array has a fixed size.
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
    throw Error("A polygon collider needs 3 to 8 points", "split larger shapes into several");
  }
  b2Vec2 vertices[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < points.size(); ++i) vertices[i] = ToB2(points[i]);
  // A self-crossing order can cancel out as well: (0,0), (1,1), (1,0), (0,1) has signed area 0 and
  // is refused. Winding does not matter here because the absolute value is tested and Box2D builds
  // its own hull.
  if (std::abs(SignedArea(points)) < 1e-4f) {
    throw Error("A polygon collider's points are degenerate", "give it a non-zero area");
  }
  b2PolygonShape shape;
  shape.Set(vertices, static_cast<int>(points.size()));
  return AddShape(body, shape, def, false);
}

ColliderId PhysicsWorld::AddEdgeChain(BodyId body, std::span<const Vector2> points, bool loop,
                                      const ColliderDef& def, ChainFacing facing) {
  if (points.size() < (loop ? 3u : 2u)) {
    throw Error("An edge chain needs at least 2 points (3 when closed)");
  }
  std::vector<b2Vec2> vertices;
  vertices.reserve(points.size());
  for (Vector2 p : points) vertices.push_back(ToB2(p));
  b2ChainShape shape;
  if (loop) {
    // A chain edge blocks on its right, looking from one point to the next: clockwise points
    // face inward.
    const bool clockwise = SignedArea(points) < 0.0f;
    // Reverses when the winding does not give the wanted facing. Counter-clockwise points with
    // Inward compare false with true and are reversed; with Outward they are kept. An open chain
    // ignores facing, so there the order of its points decides the blocking side.
    if (clockwise != (facing == ChainFacing::Inward)) {
      std::reverse(vertices.begin(), vertices.end());
    }
    // CreateLoop adds the closing edge itself, so the first point need not be repeated at the end.
    shape.CreateLoop(vertices.data(), static_cast<int>(vertices.size()));
  } else {
    // Ghost vertices extend the end edges straight on.
    const b2Vec2 prev = vertices.front() + (vertices.front() - vertices[1]);
    const b2Vec2 next = vertices.back() + (vertices.back() - vertices[vertices.size() - 2]);
    shape.CreateChain(vertices.data(), static_cast<int>(vertices.size()), prev, next);
  }
  return AddShape(body, shape, def, true);
}

void PhysicsWorld::ReleaseCollider(std::uint32_t index) {
  // The keys hold slot indices without generations, so a pair left behind would apply to the next
  // collider given this slot. erase_if keeps the order that the binary searches need.
  std::erase_if(ignoredPairs_, [index](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == index ||
           static_cast<std::uint32_t>(key & 0xffffffffu) == index;
  });
  ColliderSlot& slot = colliders_[index];
  slot.fixture = nullptr;
  slot.nextFree = freeCollider_;
  freeCollider_ = index + 1;
}

void PhysicsWorld::RemoveCollider(ColliderId collider) {
  b2Fixture* f = FixturePtr(collider);
  if (f == nullptr) return;
  // Destroy first, release second, as in DestroyBody.
  f->GetBody()->DestroyFixture(f);
  ReleaseCollider(collider.index);
}

void PhysicsWorld::CollidersOf(BodyId body, std::vector<ColliderId>& out) const {
  // Cleared before the check, so a destroyed body yields an empty list rather than earlier
  // contents.
  out.clear();
  const b2Body* b = BodyPtr(body);
  if (b == nullptr) return;
  for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    out.push_back(IdOf(f));
  }
}

BodyId PhysicsWorld::BodyOf(ColliderId collider) const {
  if (!IsValid(collider)) return {};
  // A live collider implies a live body, since DestroyBody releases every collider of the body, so
  // no second check is needed.
  const std::uint32_t b = colliders_[collider.index].body;
  return {b, bodies_[b].generation};
}

PhysicsOwner PhysicsWorld::OwnerOf(ColliderId collider) const {
  return IsValid(collider) ? bodies_[colliders_[collider.index].body].owner : PhysicsOwner{};
}

std::string_view PhysicsWorld::TagOf(ColliderId collider) const {
  return IsValid(collider) ? std::string_view(tags_[colliders_[collider.index].tag])
                           : std::string_view();
}

bool PhysicsWorld::IsTrigger(ColliderId collider) const {
  const b2Fixture* f = FixturePtr(collider);
  return f != nullptr && f->IsSensor();
}

void PhysicsWorld::SetTag(ColliderId collider, std::string_view tag) {
  // Takes effect at once for queries, and also for trigger notes still waiting, because delivery
  // reads the tag late.
  if (IsValid(collider)) colliders_[collider.index].tag = InternTag(tag);
}

Bounds PhysicsWorld::BoundsOf(ColliderId collider) const {
  const b2Fixture* f = FixturePtr(collider);
  return f != nullptr ? FixtureBounds(f) : Bounds{};
}

PhysicsOwner PhysicsWorld::Owner(BodyId body) const {
  return IsValid(body) ? bodies_[body.index].owner : PhysicsOwner{};
}

Vector2 PhysicsWorld::Position(BodyId body) const {
  const b2Body* b = BodyPtr(body);
  return b != nullptr ? FromB2(b->GetPosition()) : Vector2{};
}

float PhysicsWorld::Angle(BodyId body) const {
  const b2Body* b = BodyPtr(body);
  // Box2D does not wrap angles: a body set to 450 degrees reads about 450, not 90.
  return b != nullptr ? b->GetAngle() * kRadToDeg : 0.0f;
}

Vector2 PhysicsWorld::Velocity(BodyId body) const {
  const b2Body* b = BodyPtr(body);
  return b != nullptr ? FromB2(b->GetLinearVelocity()) : Vector2{};
}

void PhysicsWorld::SetPosition(BodyId body, Vector2 position) {
  // A teleport: nothing between the old and new place is touched. A move requested by MoveBy stays
  // pending and is applied from the new position.
  if (b2Body* b = BodyPtr(body)) b->SetTransform(ToB2(position), b->GetAngle());
}

void PhysicsWorld::SetAngle(BodyId body, float degrees) {
  if (b2Body* b = BodyPtr(body)) b->SetTransform(b->GetPosition(), degrees * kDegToRad);
}

void PhysicsWorld::SetTransform(BodyId body, Vector2 position, float degrees) {
  if (b2Body* b = BodyPtr(body)) b->SetTransform(ToB2(position), degrees * kDegToRad);
}

void PhysicsWorld::SetVelocity(BodyId body, Vector2 unitsPerSecond) {
  // Lasts until changed, unlike MoveBy; but if a move is pending, the next step overwrites this
  // velocity and then zeroes it.
  if (b2Body* b = BodyPtr(body)) b->SetLinearVelocity(ToB2(unitsPerSecond));
}

void PhysicsWorld::MoveBy(BodyId body, Vector2 delta) {
  b2Body* b = BodyPtr(body);
  if (b == nullptr) return;
  // The solver does not move static bodies, so the shift is made at once instead of waiting for a
  // step.
  if (b->GetType() == b2_staticBody) {
    b->SetTransform(b->GetPosition() + ToB2(delta), b->GetAngle());
    return;
  }
  BodySlot& slot = bodies_[body.index];
  // Requests add up until the next step: 0.1 and then 0.2 along x become one move of 0.3.
  slot.pendingMove += delta;
  slot.hasPendingMove = true;
}

void PhysicsWorld::MoveTo(BodyId body, Vector2 target) {
  const b2Body* b = BodyPtr(body);
  if (b == nullptr) return;
  const BodySlot& slot = bodies_[body.index];
  // Subtracting the pending move makes the latest target win. At x 2 with 1 pending, a target of 5
  // adds 2, so the total is 3 and the step ends at 5 if nothing is in the way.
  MoveBy(body, target - FromB2(b->GetPosition()) - slot.pendingMove);
}

void PhysicsWorld::SetEnabled(BodyId body, bool enabled) {
  // Disabling makes Box2D destroy the body's contacts, so an overlap still there after enabling
  // again is reported as a new enter.
  if (b2Body* b = BodyPtr(body)) b->SetEnabled(enabled);
}

bool PhysicsWorld::IsEnabled(BodyId body) const {
  const b2Body* b = BodyPtr(body);
  return b != nullptr && b->IsEnabled();
}

void PhysicsWorld::SetTriggerHandler(BodyId body, TriggerHandler handler) {
  if (!IsValid(body)) return;
  // Replacing the handler from inside itself is possible because delivery holds its own reference;
  // later notes of the same delivery use the new one.
  bodies_[body.index].onTriggerEnter =
      handler ? std::make_shared<TriggerHandler>(std::move(handler)) : nullptr;
}

void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
  b2Fixture* fa = FixturePtr(a);
  b2Fixture* fb = FixturePtr(b);
  // A destroyed collider, or one paired with itself, is ignored without an error.
  if (fa == nullptr || fb == nullptr || fa == fb) return;
  const std::uint64_t key = ContactCollector::PairKey(a.index, b.index);
  // One search answers both whether the pair is present and where to insert it so that the list
  // stays sorted.
  auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
  const bool present = it != ignoredPairs_.end() && *it == key;
  // Already in the wanted state: skip the refiltering, which would make Box2D look at the contacts
  // again.
  if (ignore == present) return;
  if (ignore) {
    ignoredPairs_.insert(it, key);
  } else {
    ignoredPairs_.erase(it);
  }
  // Box2D asks the filter only when a contact is created; make it ask again.
  fa->Refilter();
  fb->Refilter();
}

bool PhysicsWorld::IsCollisionIgnored(ColliderId a, ColliderId b) const {
  if (!IsValid(a) || !IsValid(b)) return false;
  return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(),
                            ContactCollector::PairKey(a.index, b.index));
}

// The caller resolves filter.tag to its number first and stops if the tag is unknown; tag is
// meaningful only when filter.tag is not empty.
bool PhysicsWorld::PassesFilter(const b2Fixture* fixture, const QueryFilter& filter,
                                int tag) const {
  if (!filter.includeTriggers && fixture->IsSensor()) return false;
  if (filter.staticOnly && fixture->GetBody()->GetType() != b2_staticBody) return false;
  if (!filter.tag.empty() && colliders_[SlotOf(fixture)].tag != tag) return false;
  return true;
}

// Finds the colliders that touch an unrotated shape at center and returns how many, up to the size
// of out. With stopAtFirst it ends at the first hit and out may be empty.
int PhysicsWorld::Overlap(const b2Shape& shape, Vector2 center, std::span<ColliderId> out,
                          const QueryFilter& filter, bool stopAtFirst) const {
  int tag = 0;
  if (!filter.tag.empty()) {
    tag = FindTag(filter.tag);
    if (tag < 0) return 0;  // no collider was ever given this tag
  }
  b2Transform xf;
  xf.Set(ToB2(center), 0.0f);
  b2AABB box;
  // Child 0 is the whole shape, because callers pass a circle or a box, each with a single child.
  shape.ComputeAABB(&box, xf, 0);

  struct Query final : b2QueryCallback {
    const PhysicsWorld* world;
    const b2Shape* shape;
    b2Transform xf;
    const QueryFilter* filter;
    int tag;
    std::span<ColliderId> out;
    int limit;
    int count = 0;
    bool ReportFixture(b2Fixture* fixture) override {
      const std::uint32_t index = SlotOf(fixture);
      // A chain comes once per child edge: test all its edges the first time.
      auto& seen = world->queryScratch_;
      if (std::find(seen.begin(), seen.end(), index) != seen.end()) return true;
      // Marked before the filter and the overlap test, so a collider that fails is not examined
      // again for its other edges.
      seen.push_back(index);
      if (!world->PassesFilter(fixture, *filter, tag)) return true;
      const b2Shape* other = fixture->GetShape();
      const b2Transform& otherXf = fixture->GetBody()->GetTransform();
      for (int child = 0; child < other->GetChildCount(); ++child) {
        // Exact test with both shapes' radii included. A chain is tested as bare edges, so a shape
        // wholly inside a closed outline does not overlap it.
        if (b2TestOverlap(shape, 0, other, child, xf, otherXf)) {
          if (!out.empty())
            out[static_cast<std::size_t>(count)] = {index, world->colliders_[index].generation};
          ++count;
          // Returning false ends the query. With room for 4, the fourth hit stops it, so nothing
          // is written past the end of out.
          return count < limit;
        }
      }
      return true;
    }
  } query;
  query.world = this;
  query.shape = &shape;
  query.xf = xf;
  query.filter = &filter;
  query.tag = tag;
  query.out = out;
  query.limit = stopAtFirst ? 1 : static_cast<int>(out.size());
  // An empty out without stopAtFirst leaves no room for results, so the answer is 0 without a
  // search.
  if (query.limit == 0) return 0;
  // Cleared here rather than after use; the list keeps its storage for the next query.
  queryScratch_.clear();
  world_->QueryAABB(&query, box);
  return query.count;
}

int PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::span<ColliderId> out,
                                const QueryFilter& filter) const {
  b2CircleShape shape;
  shape.m_radius = radius;
  return Overlap(shape, center, out, filter, false);
}

int PhysicsWorld::OverlapBox(Vector2 center, Vector2 halfExtents, float rounding,
                             std::span<ColliderId> out, const QueryFilter& filter) const {
  b2PolygonShape shape;
  shape.SetAsBox(halfExtents.x, halfExtents.y);
  // Replaces Box2D's default skin and grows the box on every side with rounded corners: half
  // extents (1, 0.5) with rounding 0.25 reach 1.25 and 0.75.
  shape.m_radius = rounding;
  return Overlap(shape, center, out, filter, false);
}

bool PhysicsWorld::AnyOverlapBox(Vector2 center, Vector2 halfExtents, float rounding,
                                 const QueryFilter& filter) const {
  b2PolygonShape shape;
  shape.SetAsBox(halfExtents.x, halfExtents.y);
  shape.m_radius = rounding;
  // An empty span is enough, since just the existence of a hit matters.
  return Overlap(shape, center, {}, filter, true) > 0;
}

void PhysicsWorld::CollectBounds(const QueryFilter& filter, std::vector<Bounds>& out) const {
  out.clear();
  int tag = 0;
  if (!filter.tag.empty()) {
    tag = FindTag(filter.tag);
    if (tag < 0) return;
  }
  for (const ColliderSlot& slot : colliders_) {
    // This walks the slots rather than the broad phase, so released slots and disabled bodies must
    // be skipped by hand.
    if (slot.fixture == nullptr || !slot.fixture->GetBody()->IsEnabled()) continue;
    if (PassesFilter(slot.fixture, filter, tag)) out.push_back(FixtureBounds(slot.fixture));
  }
}

}  // namespace engine
