// Path requests on the classic arena's grid (120 x 120 nodes of 1 unit, clearance 0.5):
// cross-map and short searches, the full requester round trip through the worker thread, and
// the grid scan an arena load costs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "common/arena_fixture.h"
#include "engine/nav/grid_search.h"
#include "engine/nav/path_finder.h"
#include "engine/nav/path_requester.h"

namespace {

using engine::Vector2;

struct Scene {
  engine::PhysicsWorld world;
  tankarena_test::ArenaFixture arena;
  engine::GridSettings settings;
  engine::WalkableGrid grid;

  // The order matters: the settings are derived from the built arena, and the scan needs both the
  // filled world and those settings.
  Scene() {
    arena = tankarena_test::BuildClassicArena(world);
    settings = tankarena_test::ClassicGridSettings(arena, 0.5f);
    grid = engine::WalkableGrid::Scan(world, settings);
  }
};

Scene& SharedScene() {
  // Built on the first call and then shared, so the searches, round trips and scans measure the
  // same arena. Callers fetch it before their timed loop, which keeps the building out of the
  // results.
  static Scene scene;
  return scene;
}

// Start and end pairs: corner to opposite corner across the walls, or within 10 units.
std::vector<std::pair<Vector2, Vector2>> Requests(bool crossMap, std::size_t count) {
  // The fixed seed gives each call with the same arguments the same pairs, so runs stay
  // comparable.
  tankarena_test::FixtureRandom random{11};
  std::vector<std::pair<Vector2, Vector2>> out;
  const engine::WalkableGrid& grid = SharedScene().grid;
  // Rejection sampling: a pair with an end on an unwalkable node is dropped and drawn again, so
  // the loop ends only once `count` usable pairs exist.
  while (out.size() < count) {
    Vector2 a{random.Next(-57, 57), random.Next(-57, 57)};
    Vector2 b;
    if (crossMap) {
      a = {random.Next(-57, -45), random.Next(-57, -45)};
      b = {random.Next(45, 57), random.Next(45, 57)};
      // Every second accepted pair takes the other diagonal: (-50, -50) to (50, 50) becomes (-50,
      // 50) to (50, -50). A rejected pair leaves the size unchanged, so 64 pairs split 32 and 32.
      if (out.size() % 2 == 1) std::swap(a.y, b.y);
    } else {
      b = a + Vector2{random.Next(-10, 10), random.Next(-10, 10)};
    }
    int ax, ay, bx, by;
    grid.NodeAt(a, ax, ay);
    grid.NodeAt(b, bx, by);
    if (grid.Walkable(ax, ay) && grid.Walkable(bx, by)) out.emplace_back(a, b);
  }
  return out;
}

// Times direct searches on the calling thread. The pairs are prepared first, and one search object
// and one point list serve all iterations, so their setup is not measured.
void SearchBench(benchmark::State& state, bool crossMap) {
  const Scene& scene = SharedScene();
  const auto requests = Requests(crossMap, 64);
  engine::GridSearch search;
  std::vector<Vector2> points;
  std::size_t i = 0;
  std::size_t failures = 0;
  std::size_t waypoints = 0;
  std::size_t expanded = 0;
  for (auto _ : state) {
    const auto& [a, b] = requests[i++ % requests.size()];
    // A non-null result counts as a failure.
    failures += search.Find(scene.grid, a, b, 4.0f, points) != nullptr ? 1 : 0;
    waypoints += points.size();
    expanded += search.LastExpanded();
  }
  const auto n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  // A total over the run, unlike the two averages per search below.
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["waypoints"] = static_cast<double>(waypoints) / n;
  state.counters["expanded"] = static_cast<double>(expanded) / n;
}

void BM_SearchCrossMap(benchmark::State& state) {
  SearchBench(state, true);
}
void BM_SearchShort(benchmark::State& state) {
  SearchBench(state, false);
}
BENCHMARK(BM_SearchCrossMap);
BENCHMARK(BM_SearchShort);

// Ten opponents each ask for a path in the same frame; the worker answers them and the frame
// loop delivers. One iteration is one such frame.
void BM_RequesterRoundTrip(benchmark::State& state) {
  Scene& scene = SharedScene();
  const bool crossMap = state.range(0) != 0;
  const auto requests = Requests(crossMap, 64);
  engine::PathFinder finder(engine::PathFinderMode::Threaded);
  finder.Scan(scene.world, scene.settings);
  // Declared after the finder, so the requesters are destroyed before the finder they were built
  // on.
  std::vector<std::unique_ptr<engine::PathRequester>> requesters;
  for (int i = 0; i < 10; ++i) {
    requesters.push_back(std::make_unique<engine::PathRequester>(finder));
  }
  std::size_t answered = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    for (auto& requester : requesters) {
      // The index runs on across frames and wraps: the seventh frame takes pairs 60 to 63, then 0
      // to 5.
      const auto& [a, b] = requests[next++ % requests.size()];
      requester->StartPath(a, b, [&answered](engine::Path*) { ++answered; });
    }
    // Waiting first lets the delivery below hand over this frame's answers within the same
    // iteration; the wait is capped at ten seconds.
    finder.WaitUntilSearched(std::chrono::seconds(10));
    finder.DeliverCompleted();
  }
  // Counts callbacks that ran, not requests made.
  state.SetItemsProcessed(static_cast<std::int64_t>(answered));
  state.counters["paths_created"] = static_cast<double>(finder.PathsCreated());
}
// Wall time is used because the searching happens on the worker, which the main thread's CPU time
// would leave out.
BENCHMARK(BM_RequesterRoundTrip)->Arg(1)->Arg(0)->ArgName("cross_map")->UseRealTime();

void BM_ScanClassicArena(benchmark::State& state) {
  Scene& scene = SharedScene();
  for (auto _ : state) {
    engine::WalkableGrid grid = engine::WalkableGrid::Scan(scene.world, scene.settings);
    // Using the count keeps the optimizer from discarding the scan. The grid's destruction is
    // timed too.
    benchmark::DoNotOptimize(grid.WalkableCount());
  }
}
BENCHMARK(BM_ScanClassicArena)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
