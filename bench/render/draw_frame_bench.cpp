// The cost of drawing one headless arena frame with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "common/alloc_counter.h"
#include "sdl_alloc_counter.h"
#include "arena_sample.h"
#include "engine/render/renderer.h"

namespace {

std::unique_ptr<engine::Renderer> MakeRenderer(int width, int height) {
  const std::filesystem::path assets = TANKARENA_TEST_ASSETS;
  engine::RendererOptions options;
  options.resolver = engine::FolderResolver(assets);
  options.fontFile = assets / "Fonts/DejaVuSans-Bold.ttf";
  return engine::Renderer::CreateHeadless(width, height, std::move(options));
}

// Ground tiles over the whole view, 11 tanks with turrets, shadows and labels, 30 crates,
// 40 shells, four explosions with sparks and a missile trail; pictures and labels are cached
// after the first frame, as in a running round. The load stays in view and alive for every
// iteration. Also counts the heap allocations (C++ and SDL) and bytes per frame.
void DrawArena(benchmark::State& state, const ArenaSampleLoad& load) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto renderer = MakeRenderer(width, height);
  engine::Camera camera(width, height, 20.0f);
  camera.SetPosition({50.0f, 30.0f});
  engine::DrawList list;
  const ArenaSample sample = BuildArenaSample(list, renderer->pictures(), camera, load);
  float t = 0.0f;
  const auto frame = [&] {
    t += 1.0f / 60.0f;
    AnimateArenaSample(list, sample, t);
    list.Advance(1.0f / 60.0f);
    renderer->Clear(engine::Color::Hex(0x3a3f36));
    renderer->Draw(list, camera);
  };
  for (int i = 0; i < 60; ++i) frame();  // warm: caches filled, buffers grown
  double particles = 0.0;
  double sprites = 0.0;
  const std::uint64_t allocations = bench::AllocationCount();
  const std::uint64_t bytes = bench::AllocatedBytes();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
    particles += renderer->stats().particles;
    sprites += renderer->stats().sprites;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocations) / n;
  state.counters["bytes_per_frame"] = static_cast<double>(bench::AllocatedBytes() - bytes) / n;
  state.counters["sprites"] = sprites / n;
  state.counters["particles"] = particles / n;
  state.counters["items"] = static_cast<double>(list.size());
}

void BM_DrawArenaFrame(benchmark::State& state) {
  DrawArena(state, {});
}
BENCHMARK(BM_DrawArenaFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A heavy fight: 400 shells and 40 explosions with their sparks in view.
void BM_DrawArenaFrameHeavy(benchmark::State& state) {
  DrawArena(state, {.shells = 400, .bursts = 40});
}
BENCHMARK(BM_DrawArenaFrameHeavy)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// The ground and walls alone: the floor cost every frame pays before any object.
void BM_DrawGroundOnly(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto renderer = MakeRenderer(width, height);
  engine::Camera camera(width, height, 20.0f);
  camera.SetPosition({50.0f, 30.0f});
  engine::DrawList list;
  BuildArenaSample(list, renderer->pictures(), camera,
                   {.tanks = 0, .crates = 0, .shells = 0, .bursts = 0});
  for (auto _ : state) {
    renderer->Clear(engine::Color::Hex(0x3a3f36));
    renderer->Draw(list, camera);
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = renderer->stats().sprites;
}
BENCHMARK(BM_DrawGroundOnly)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Sorting alone: what the draw list costs before any pixel is touched.
void BM_SortDrawList(benchmark::State& state) {
  auto renderer = MakeRenderer(320, 180);
  engine::Camera camera(1920, 1080, 20.0f);
  engine::DrawList list;
  BuildArenaSample(list, renderer->pictures(), camera, {});
  std::vector<engine::DrawHandle> order;
  for (auto _ : state) {
    list.SortedItems(order);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_SortDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksCountingSdl(argc, argv); }
