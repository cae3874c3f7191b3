// One simulation frame of the sandbox fight: 11 tanks (the player and ten opponents), 30 crates,
// power-up boxes and the shells of the firefight, every system, view, physics step and screen of
// the real game. Arg 0: no drawing; arg 1: the world drawn by the software renderer. The
// counter "allocs/frame" is the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include "battle_rig.h"
#include "common/allocation_counter.h"
#include "engine/ecs/group.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"

namespace {

BattleRig& Rig() {
  static BattleRig* rig = [] {
    SandboxFightOptions fo;
    fo.opponents = 10;
    fo.crates = 30;
    auto* r = new BattleRig(fo);  // kept to the end of the program
    for (int i = 0; i < 600; ++i) {  // ten seconds into the fight: pools grown, views made
      r->KeepFighting(10);
      r->loop.RunFrame();
    }
    return r;
  }();
  return *rig;
}

void BM_SandboxFightFrame(benchmark::State& state) {
  BattleRig& rig = Rig();
  rig.SetDrawing(state.range(0) != 0);
  GameContext& game = Contexts::sharedInstance().game;
  engine::ecs::Group* shells = game.GetGroup(GameMatcher::Bullet());
  long allocations = 0;
  long shellFrames = 0;
  for (auto _ : state) {
    rig.KeepFighting(10);
    test_support::StartCountingAllocations();
    rig.loop.RunFrame();
    allocations += test_support::StopCountingAllocations();
    shellFrames += shells->count();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["tanks"] = game.GetGroup(GameMatcher::Vehicle())->count();
  state.counters["shells/frame"] = benchmark::Counter(
      static_cast<double>(shellFrames) / static_cast<double>(state.iterations()));
  state.counters["crates"] = game.GetGroup(GameMatcher::Box())->count();
  rig.SetDrawing(false);
}
BENCHMARK(BM_SandboxFightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
