// The physics of a full classic round: 11 tanks driving about, 30 crates and 40 shells in
// flight, stepped at 60 Hz. Also counts heap allocations per step (a steady round should make
// none).

#include <benchmark/benchmark.h>

#include <cmath>

#include "common/alloc_counter.h"
#include "common/arena_fixture.h"

namespace {

using engine::BodyId;
using engine::PhysicsWorld;
using engine::Vector2;

struct Round {
  PhysicsWorld world;
  tankarena_test::ArenaFixture arena;
  tankarena_test::ArenaPopulation population;
  tankarena_test::FixtureRandom random{42};
  std::vector<float> headings;  // degrees, per tank
  std::size_t contacts = 0;
  std::vector<BodyId> spent;  // shells that hit something this step

  Round() {
    arena = tankarena_test::BuildClassicArena(world);
    population = tankarena_test::PopulateArena(world, 11, 30, 40, 7);
    for (BodyId shell : population.projectiles) {
      world.SetTriggerHandler(shell, [this, shell](const engine::PhysicsContact&) {
        ++contacts;
        spent.push_back(shell);
      });
    }
    headings.assign(population.tanks.size(), 0.0f);
    spent.reserve(128);
  }

  void Frame(int frame) {
    constexpr float kDt = 1.0f / 60.0f;
    for (std::size_t i = 0; i < population.tanks.size(); ++i) {
      if (frame % 30 == static_cast<int>(i)) headings[i] = random.Next(0.0f, 360.0f);
      const float a = headings[i] * 3.14159265f / 180.0f;
      world.SetAngle(population.tanks[i], headings[i]);
      // Up rotated by the heading, at 6 units per second.
      world.MoveBy(population.tanks[i], Vector2{-std::sin(a), std::cos(a)} * (6.0f * kDt));
    }
    world.Step(kDt);
    // Spent shells are fired again from a free spot (the game recycles them the same way).
    for (BodyId shell : spent) {
      const Vector2 p = tankarena_test::FreePoint(world, random, 0.3f);
      const float a = random.Next(0.0f, 6.2831853f);
      world.SetPosition(shell, p);
      world.SetVelocity(shell, {20.0f * std::cos(a), 20.0f * std::sin(a)});
    }
    spent.clear();
  }
};

void BM_PhysicsStepClassicRound(benchmark::State& state) {
  Round round;
  int frame = 0;
  for (int i = 0; i < 120; ++i) round.Frame(frame++);  // warm up: buffers reach their size
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  const std::size_t contactsBefore = round.contacts;
  for (auto _ : state) round.Frame(frame++);
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / steps;
  state.counters["contacts_per_step"] =
      static_cast<double>(round.contacts - contactsBefore) / steps;
  state.counters["steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepClassicRound);

void BM_OverlapCircleFreePlaceTest(benchmark::State& state) {
  Round round;
  engine::OverlapBuffer slots{};
  tankarena_test::FixtureRandom random{3};
  int hits = 0;
  for (auto _ : state) {
    const Vector2 p{random.Next(-60, 60), random.Next(-60, 60)};
    hits += round.world.OverlapCircle(p, 4.0f, slots) > 0 ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapCircleFreePlaceTest);

}  // namespace

BENCHMARK_MAIN();
