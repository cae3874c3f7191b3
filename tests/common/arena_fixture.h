#pragma once

// A classic-arena-like scene shared by the physics and nav tests and benchmarks: a 120 x 120
// square outline, a dozen wall blocks, and optionally tanks, crates and projectiles placed on
// free ground from a seed.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/nav/grid_settings.h"
#include "engine/physics/physics_world.h"

namespace tankarena_test {

struct ArenaFixture {
  engine::Bounds bounds;
  engine::BodyId outlineBody;
  engine::ColliderId outline;
  std::vector<engine::BodyId> walls;
  std::vector<engine::Bounds> wallRects;  // world-space rectangles of the walls
};

struct WallBlock {
  engine::Vector2 center;
  engine::Vector2 halfExtents;
};

// Aligned to whole units, so a grid of node size 1 blocks exactly the walls' nodes.
inline constexpr WallBlock kClassicWalls[] = {
    {{-40, 30}, {2, 10}},  {{-25, 45}, {10, 2}},  {{40, 30}, {2, 10}},  {{25, 45}, {10, 2}},
    {{-40, -30}, {2, 10}}, {{-25, -45}, {10, 2}}, {{40, -30}, {2, 10}}, {{25, -45}, {10, 2}},
    {{0, 0}, {6, 6}},      {{-20, 6}, {2, 12}},   {{20, -6}, {2, 12}},  {{0, 25}, {12, 2}},
};

inline ArenaFixture BuildClassicArena(engine::PhysicsWorld& world) {
  using engine::Vector2;
  ArenaFixture arena;
  arena.bounds = {{-60, -60}, {60, 60}};
  engine::BodyDef outlineDef;
  outlineDef.owner = {1, nullptr};
  arena.outlineBody = world.CreateBody(outlineDef);
  const Vector2 square[] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
  arena.outline = world.AddEdgeChain(arena.outlineBody, square, true, {"Block"});
  std::uint64_t id = 2;
  for (const WallBlock& w : kClassicWalls) {
    engine::BodyDef def;
    def.position = w.center;
    def.owner = {id++, nullptr};
    engine::BodyId body = world.CreateBody(def);
    world.AddBox(body, w.halfExtents, {}, 0.0f, {"Block"});
    arena.walls.push_back(body);
    arena.wallRects.push_back({w.center - w.halfExtents, w.center + w.halfExtents});
  }
  return arena;
}

inline engine::GridSettings ClassicGridSettings(const ArenaFixture& arena, float clearance = 0.0f) {
  engine::GridSettings settings;
  settings.bounds = arena.bounds;
  settings.nodeSize = 1.0f;
  settings.obstacleTag = "Block";
  settings.clearance = clearance;
  return settings;
}

struct ArenaPopulation {
  std::vector<engine::BodyId> tanks;
  std::vector<engine::BodyId> crates;
  std::vector<engine::BodyId> projectiles;
};

// A tiny deterministic generator, so that a seed gives the same scene everywhere.
struct FixtureRandom {
  std::uint32_t state;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

// A point whose circle of `radius` touches nothing yet.
inline engine::Vector2 FreePoint(const engine::PhysicsWorld& world, FixtureRandom& random,
                                 float radius) {
  engine::OverlapBuffer slots{};
  for (;;) {
    const engine::Vector2 p{random.Next(-57, 57), random.Next(-57, 57)};
    if (world.OverlapCircle(p, radius, slots) == 0) return p;
  }
}

// Tanks: dynamic disks (radius 0.9) tagged "Tank". Crates: static boxes tagged "Box".
// Projectiles: dynamic bullet bodies with a trigger disk tagged "Bullet", flying at 20 units
// per second in a seeded direction.
inline ArenaPopulation PopulateArena(engine::PhysicsWorld& world, int tanks, int crates,
                                     int projectiles, std::uint32_t seed,
                                     const engine::TriggerHandler& onTrigger = {}) {
  ArenaPopulation population;
  FixtureRandom random{seed};
  std::uint64_t id = 1000;
  for (int i = 0; i < tanks; ++i) {
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.position = FreePoint(world, random, 1.0f);
    def.owner = {id++, nullptr};
    def.onTriggerEnter = onTrigger;
    engine::BodyId body = world.CreateBody(def);
    world.AddCircle(body, 0.9f, {}, {"Tank"});
    population.tanks.push_back(body);
  }
  for (int i = 0; i < crates; ++i) {
    engine::BodyDef def;
    def.position = FreePoint(world, random, 0.8f);
    def.owner = {id++, nullptr};
    engine::BodyId body = world.CreateBody(def);
    world.AddBox(body, {0.5f, 0.5f}, {}, 0.0f, {"Box"});
    population.crates.push_back(body);
  }
  for (int i = 0; i < projectiles; ++i) {
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.bullet = true;
    def.position = FreePoint(world, random, 0.3f);
    def.owner = {id++, nullptr};
    def.onTriggerEnter = onTrigger;
    engine::BodyId body = world.CreateBody(def);
    engine::ColliderDef collider;
    collider.tag = "Bullet";
    collider.trigger = true;
    world.AddCircle(body, 0.2f, {}, collider);
    const float a = random.Next(0.0f, 6.2831853f);
    world.SetVelocity(body, {20.0f * std::cos(a), 20.0f * std::sin(a)});
    population.projectiles.push_back(body);
  }
  return population;
}

}  // namespace tankarena_test
