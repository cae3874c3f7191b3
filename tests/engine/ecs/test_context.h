/*
 * Gives the framework tests a small context of four component types and one-line helpers to put
 * them on entities. Each helper asks the entity for a component, fills it and only then hands it
 * over.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ecs/context.h"
#include "engine/ecs/entity.h"

// A tiny component table for framework tests: Position, Speed, Health, Tag (index 0..3).
namespace ecs_test {

struct Position : engine::ecs::IComponent {
  float x = 0;
  float y = 0;
};
struct Speed : engine::ecs::IComponent {
  float value = 0;
};
struct Health : engine::ecs::IComponent {
  int value = 0;
};
struct Tag : engine::ecs::IComponent {};

// The order must match Names(), and kTotal must stay last, because MakeContext passes it as the
// number of component types.
enum Index : int { kPosition = 0, kSpeed = 1, kHealth = 2, kTag = 3, kTotal = 4 };

// The static lives until the program ends, so matchers can keep the pointer from
// WithNames(&Names()).
inline const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Position", "Speed", "Health", "Tag"};
  return names;
}

// The context's entity class, so that the typed forms (GetEntities into a TestEntity* buffer)
// can be tried.
struct TestEntity : engine::ecs::Entity {};

inline std::unique_ptr<engine::ecs::Context> MakeContext(const std::string& name = "Test") {
  return std::make_unique<engine::ecs::Context>(
      kTotal, 0, engine::ecs::ContextInfo{name, Names(), {}},
      [] { return std::make_unique<TestEntity>(); });
}

inline void AddPosition(engine::ecs::Entity& e, float x, float y) {
  auto* c = e.CreateComponent<Position>(kPosition);
  c->x = x;
  c->y = y;
  // Added after the values are set, so whoever is told of the join sees a filled component.
  e.AddComponent(kPosition, c);
}

inline void ReplacePosition(engine::ecs::Entity& e, float x, float y) {
  auto* c = e.CreateComponent<Position>(kPosition);
  c->x = x;
  c->y = y;
  // Passes a new component instead of changing the old one in place, which gives observers
  // distinct previous and current pointers.
  e.ReplaceComponent(kPosition, c);
}

inline void AddSpeed(engine::ecs::Entity& e, float v) {
  auto* c = e.CreateComponent<Speed>(kSpeed);
  c->value = v;
  e.AddComponent(kSpeed, c);
}

inline void AddHealth(engine::ecs::Entity& e, int v) {
  auto* c = e.CreateComponent<Health>(kHealth);
  c->value = v;
  e.AddComponent(kHealth, c);
}

inline void AddTag(engine::ecs::Entity& e) {
  e.AddComponent(kTag, e.CreateComponent<Tag>(kTag));
}

}  // namespace ecs_test
