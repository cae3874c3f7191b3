// One frame of the sandbox scene (classic arena, two tanks, 30 crates, shells and explosions):
// world update (behaviours, physics, triggers, tweens, paths) plus drawing, headless. Counts
// the heap allocations (C++ and SDL) per frame: the two benchmarks' difference is drawing's.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/alloc_counter.h"
#include "render/sdl_alloc_counter.h"

#include "app/sandbox.h"
#include "engine/core/frame_loop.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/template.h"
#include "engine/world/world.h"

namespace {

// A complete sandbox game for one benchmark run. Members are declared in order of need: the loop
// and the routines are built on time, the scenes on the routines, and reverse destruction keeps
// each one alive for its users.
struct SandboxRig {
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::TemplateLibrary> templates;
  engine::JoystickKit sticks;
  std::unique_ptr<SandboxScene> scene;

  SandboxRig(bool draw, int width, int height) {
    engine::Time::InstallShared(&time);
    routines.Attach(loop);
    scenes.Attach(loop);
    engine::WorldOptions options;
    options.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, options);
    // Without drawing, the renderer stays null and the size is unused, so only a rig built with
    // draw set may read renderer stats.
    if (draw) {
      engine::RendererOptions ro;
      ro.resolver = engine::ResourcesResolver(resources);
      ro.fontFile = resources.root() / "Fonts" / "DejaVuSans-Bold.ttf";
      renderer = engine::Renderer::CreateHeadless(width, height, ro);
      world->SetRenderer(renderer.get());
    }
    templates = std::make_unique<engine::TemplateLibrary>(resources, scenes);
    scene = std::make_unique<SandboxScene>(loop, *world, *templates, sticks, 7);
    scene->Build();
    scene->ScriptDrive(3600.0f);
    loop.Run(120);  // warm: pools filled, pictures rasterised
  }
  // Tears down from the users to what they use: scene objects go while the world still exists,
  // then the scene, then the world it refers to. The shared time is cleared last, before the
  // member it points to disappears.
  ~SandboxRig() {
    world->SetRenderer(nullptr);
    engine::Scene& active = scenes.activeScene();
    // This walk by index needs the root list to keep its length until FlushDestroyed; if roots
    // left at once, every second one would be skipped.
    for (std::size_t i = 0; i < active.rootCount(); ++i) active.root(i)->Destroy();
    scenes.FlushDestroyed();
    scene.reset();
    world.reset();
    engine::Time::InstallShared(nullptr);
  }
};

// Takes the count read just before the timed loop and reports the average since: 1200 more
// allocations over 600 iterations give 2.
void CountAllocations(benchmark::State& state, std::uint64_t allocations) {
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) /
                                       static_cast<double>(state.iterations());
}

void BM_SandboxFrameHeadless720p(benchmark::State& state) {
  SandboxRig rig(true, 1280, 720);
  // Read after the rig is built, so that loading and the 120 warm-up frames stay out of the
  // figure.
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) rig.loop.RunFrame();
  CountAllocations(state, allocations);
  // These stats are read once after the loop, so they are not averaged over the iterations.
  state.counters["sprites"] = static_cast<double>(rig.renderer->stats().sprites);
  state.counters["culled"] = static_cast<double>(rig.renderer->stats().culled);
  state.counters["stillChunks"] = static_cast<double>(rig.renderer->stats().stillChunks);
}
BENCHMARK(BM_SandboxFrameHeadless720p)->Unit(benchmark::kMicrosecond);

void BM_SandboxFrameNoDrawing(benchmark::State& state) {
  SandboxRig rig(false, 0, 0);
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) rig.loop.RunFrame();
  CountAllocations(state, allocations);
  // The list is filled even with no renderer attached, so this shows how much there would be to
  // draw.
  state.counters["drawItems"] = static_cast<double>(rig.world->drawList().size());
}
BENCHMARK(BM_SandboxFrameNoDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

// The rigs are created inside the benchmark functions, after the counter is installed, so SDL's
// allocations for them go through it.
int main(int argc, char** argv) { return bench::RunBenchmarksCountingSdl(argc, argv); }
