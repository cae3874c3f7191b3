// The cost of drawing one headless arena frame with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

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
// after the first frame, as in a running round.
void BM_DrawArenaFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto renderer = MakeRenderer(width, height);
  engine::Camera camera(width, height, 20.0f);
  camera.SetPosition({50.0f, 30.0f});
  engine::DrawList list;
  const ArenaSample sample = BuildArenaSample(list, renderer->pictures(), camera, {});
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    AnimateArenaSample(list, sample, t);
    list.Advance(1.0f / 60.0f);
    renderer->Clear(engine::Color::Hex(0x3a3f36));
    renderer->Draw(list, camera);
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = renderer->stats().sprites;
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_DrawArenaFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
