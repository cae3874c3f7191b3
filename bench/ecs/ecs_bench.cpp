// Entity framework costs at 10k and 100k entities, on the game's own 75-component context.
// Every benchmark reports "allocs/iter": heap allocations per iteration inside the timed loop,
// after one untimed warm-up pass that fills the pools and buffers. The steady-state Replace,
// reactive collection and event delivery paths must show 0. BM_MemoryPerEntity reports the heap
// bytes that making entities costs ("bytes/entity").

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/alloc_counter.h"
#include "engine/ecs/group.h"
#include "engine/ecs/reactive_system.h"
#include "game/entity/contexts.h"
#include "game/entity/game_event_systems.h"
#include "game/entity/game_matcher.h"

namespace {

// Sets the allocation counter for the loop that just ran.
class AllocationProbe {
 public:
  explicit AllocationProbe(benchmark::State& state)
      : state_(state), start_(bench::AllocationCount()) {}
  ~AllocationProbe() {
    state_.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - start_), benchmark::Counter::kAvgIterations);
    state_.SetItemsProcessed(state_.iterations() * state_.range(0));
  }

 private:
  benchmark::State& state_;
  std::uint64_t start_;
};

std::vector<GameEntity*> MakeMovers(GameContext& game, int n) {
  std::vector<GameEntity*> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameEntity* e = game.CreateEntity();
    e->AddPosition({static_cast<float>(i), 0.0f});
    e->AddSpeed(1.0f);
    out.push_back(e);
  }
  return out;
}

void BM_CreateDestroy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto contexts = std::make_unique<Contexts>();
  contexts->game.GetGroup(GameMatcher::Position());
  auto cycle = [&] {
    for (int i = 0; i < n; ++i) contexts->game.CreateEntity()->AddPosition({1.0f, 2.0f});
    contexts->game.DestroyAllEntities();
  };
  cycle();  // warm-up: entity objects, pools, group tables
  AllocationProbe probe(state);
  for (auto _ : state) cycle();
}

void BM_AddRemove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto contexts = std::make_unique<Contexts>();
  auto entities = MakeMovers(contexts->game, n);
  engine::ecs::Group* group =
      contexts->game.GetGroup(GameMatcher::AllOf({GameMatcher::Position(), GameMatcher::Angle()}));
  auto cycle = [&] {
    for (GameEntity* e : entities) e->AddAngle(1.0f);
    for (GameEntity* e : entities) e->RemoveAngle();
  };
  cycle();
  AllocationProbe probe(state);
  for (auto _ : state) cycle();
  benchmark::DoNotOptimize(group->count());
}

void BM_Replace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto contexts = std::make_unique<Contexts>();
  auto entities = MakeMovers(contexts->game, n);
  contexts->game.GetGroup(GameMatcher::AllOf({GameMatcher::Position(), GameMatcher::Speed()}));
  float x = 0;
  auto cycle = [&] {
    x += 1.0f;
    for (GameEntity* e : entities) e->ReplacePosition({x, x});
  };
  cycle();
  AllocationProbe probe(state);
  for (auto _ : state) cycle();
}

void BM_GroupIteration(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto contexts = std::make_unique<Contexts>();
  MakeMovers(contexts->game, n);
  // Every other entity is also a tank, so the group is a strict subset of the context.
  std::vector<engine::ecs::Entity*> all;
  contexts->game.GetEntities(all);
  for (std::size_t i = 0; i < all.size(); i += 2)
    static_cast<GameEntity*>(all[i])->setIsVehicle(true);
  engine::ecs::Group* group = contexts->game.GetGroup(
      GameMatcher::AllOf({GameMatcher::Position(), GameMatcher::Vehicle()}));
  std::vector<GameEntity*> buffer;
  group->GetEntities(buffer);
  AllocationProbe probe(state);
  for (auto _ : state) {
    group->GetEntities(buffer);
    float sum = 0;
    for (GameEntity* e : buffer) sum += e->position()->value.x;
    benchmark::DoNotOptimize(sum);
  }
}

class CountingSystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  explicit CountingSystem(GameContext& game) : ReactiveSystem(game, GameMatcher::Position()) {}
  long long seen = 0;

 protected:
  bool Filter(GameEntity& e) override { return e.hasPosition(); }
  void ExecuteCollected(std::vector<GameEntity*>& entities) override {
    seen += static_cast<long long>(entities.size());
  }
};

void BM_ReactiveCollection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto contexts = std::make_unique<Contexts>();
  auto entities = MakeMovers(contexts->game, n);
  CountingSystem system(contexts->game);
  float x = 0;
  auto cycle = [&] {
    x += 1.0f;
    for (GameEntity* e : entities) e->ReplacePosition({x, x});
    system.Execute();
  };
  cycle();
  AllocationProbe probe(state);
  for (auto _ : state) cycle();
  benchmark::DoNotOptimize(system.seen);
}

struct SinkListener : IAngleListener {
  double total = 0;
  void OnAngle(GameEntity*, float value) override { total += value; }
};

void BM_EventDelivery(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto contexts = std::make_unique<Contexts>();
  auto entities = MakeMovers(contexts->game, n);
  SinkListener first, second;
  for (GameEntity* e : entities) {
    e->AddAngleListener(&first);
    e->AddAngleListener(&second);
  }
  GameEventSystems systems(*contexts);
  float angle = 0;
  auto cycle = [&] {
    angle += 1.0f;
    for (GameEntity* e : entities) e->ReplaceAngle(angle);
    systems.Execute();
  };
  cycle();  // adds Angle everywhere
  cycle();  // first replacements: leaves the spare instance in the pool
  AllocationProbe probe(state);
  for (auto _ : state) cycle();
  benchmark::DoNotOptimize(first.total + second.total);
}

// Heap bytes per entity with two components (Position, Speed) in a fresh game context that has
// a group over both: every byte asked of operator new while the entities are made, growth of
// the context's and the group's tables included (so a little more than what stays in use).
void BM_MemoryPerEntity(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::uint64_t bytes = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto contexts = std::make_unique<Contexts>();
    contexts->game.GetGroup(GameMatcher::AllOf({GameMatcher::Position(), GameMatcher::Speed()}));
    state.ResumeTiming();
    const std::uint64_t bytesBefore = bench::AllocatedBytes();
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (int i = 0; i < n; ++i) {
      GameEntity* e = contexts->game.CreateEntity();
      e->AddPosition({static_cast<float>(i), 0.0f});
      e->AddSpeed(1.0f);
    }
    bytes = bench::AllocatedBytes() - bytesBefore;
    allocations = bench::AllocationCount() - allocationsBefore;
    state.PauseTiming();
    contexts.reset();
    state.ResumeTiming();
  }
  state.counters["bytes/entity"] = static_cast<double>(bytes) / n;
  state.counters["allocs/entity"] = static_cast<double>(allocations) / n;
}

}  // namespace

BENCHMARK(BM_MemoryPerEntity)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateDestroy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddRemove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Replace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupIteration)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReactiveCollection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventDelivery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
