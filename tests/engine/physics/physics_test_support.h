/*
 * Shared helpers that build one-collider bodies and record trigger notifications for the physics
 * tests.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::testing_support {

// Records every trigger-enter notification, with the owner id of the body that received it.
struct TriggerLog {
  // Both lists grow together: contacts[i] was delivered to the body whose owner id is
  // receivers[i].
  std::vector<PhysicsContact> contacts;
  std::vector<std::uint64_t> receivers;

  // The handler keeps a pointer to this log, so the log must stay alive and in place as long as
  // the handler can be called.
  TriggerHandler For(std::uint64_t receiverId) {
    return [this, receiverId](const PhysicsContact& c) {
      contacts.push_back(c);
      receivers.push_back(receiverId);
    };
  }
  int CountFor(std::uint64_t receiverId) const {
    int n = 0;
    for (std::uint64_t r : receivers) n += r == receiverId ? 1 : 0;
    return n;
  }
};

// Takes half extents: {0.5, 5} gives a wall 1 wide and 10 high.
inline BodyId StaticWall(PhysicsWorld& world, Vector2 center, Vector2 halfExtents,
                         std::uint64_t id = 100, const std::string& tag = "Block") {
  BodyDef def;
  def.type = BodyType::Static;
  def.position = center;
  def.owner = {id, nullptr};
  BodyId body = world.CreateBody(def);
  ColliderDef collider;
  collider.tag = tag;
  world.AddBox(body, halfExtents, {}, 0.0f, collider);
  return body;
}

// Without a handler the body's notifications go unrecorded.
inline BodyId Disk(PhysicsWorld& world, BodyType type, Vector2 at, float radius, bool trigger,
                   std::uint64_t id, const std::string& tag, TriggerHandler handler = {},
                   bool bullet = false) {
  BodyDef def;
  def.type = type;
  def.position = at;
  def.owner = {id, nullptr};
  def.bullet = bullet;
  def.onTriggerEnter = std::move(handler);
  BodyId body = world.CreateBody(def);
  ColliderDef collider;
  collider.tag = tag;
  collider.trigger = trigger;
  world.AddCircle(body, radius, {}, collider);
  return body;
}

// Links speeds to moves per step: 0.1 units each step is 6 units per second.
inline constexpr float kStep = 1.0f / 60.0f;

}  // namespace engine::testing_support
