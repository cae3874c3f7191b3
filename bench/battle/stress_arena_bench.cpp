// A stress arena: 100 tanks (their own records, more than a round's opponent pool) and 1000
// shells in flight, kept topped up through the weapons' own shot path; one simulation frame of
// the real game without drawing. "allocs/frame" counts the heap allocations of a frame,
// top-up shots included.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle_rig.h"
#include "common/allocation_counter.h"
#include "engine/core/random.h"
#include "engine/ecs/group.h"
#include "game/battle/fire_system.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"

namespace {

constexpr int kTanks = 100;
constexpr int kShells = 1000;

struct Stress {
  BattleRig rig;
  FireSystem shots{&Contexts::sharedInstance()};
  engine::ecs::Group* tanks = Contexts::sharedInstance().game.GetGroup(
      GameMatcher::AllOf({GameMatcher::Vehicle(), GameMatcher::View()}));
  engine::ecs::Group* shells =
      Contexts::sharedInstance().game.GetGroup(GameMatcher::Bullet());
  std::vector<GameEntity*> buffer;

  explicit Stress(SandboxFightOptions fo) : rig(fo) {}
  // Shots from random tanks until kShells shells fly.
  void TopUp() {
    tanks->GetEntities(buffer);
    if (buffer.empty()) return;
    engine::Random& random = engine::Random::Shared();
    for (int guard = 0; shells->count() < kShells && guard < 4 * kShells; ++guard) {
      GameEntity* who = buffer[static_cast<std::size_t>(
          random.Range(0, static_cast<int>(buffer.size())))];
      if (!who->hasDestroyed()) shots.CreateShot(who);
    }
  }
};

Stress& Arena() {
  static Stress* stress = [] {
    SandboxFightOptions fo;
    fo.opponents = kTanks - 1;
    fo.crates = 30;
    auto* s = new Stress(fo);  // kept to the end of the program
    for (int i = 0; i < 240; ++i) {
      s->rig.KeepFighting(kTanks - 1);
      s->TopUp();
      s->rig.loop.RunFrame();
    }
    return s;
  }();
  return *stress;
}

void BM_StressArenaFrame(benchmark::State& state) {
  Stress& s = Arena();
  long allocations = 0;
  for (auto _ : state) {
    s.rig.KeepFighting(kTanks - 1);
    test_support::StartCountingAllocations();
    s.TopUp();
    s.rig.loop.RunFrame();
    allocations += test_support::StopCountingAllocations();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["tanks"] = s.tanks->count();
  state.counters["shells"] = s.shells->count();
}
BENCHMARK(BM_StressArenaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
