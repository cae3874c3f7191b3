// Frame cost of whole rounds, back to back as `--rounds` plays them headless: loading, the
// camera glide, play until the player's tank falls, the declined offers, the result and the
// next round. Each measured iteration is one frame; the median and the 99th percentile of the
// frame times are reported with the heap allocations of the frames spent in play.
//
//   bench_round_frames --benchmark_filter=classic     (or chaos; /0 without drawing, /1 with
//                                                       the software renderer)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "common/allocation_counter.h"
#include "engine/adsim/ad_sim.h"
#include "engine/adsim/sim_admob.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/frame_loop.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_root.h"
#include "engine/world/world.h"
#include "game/profile/user_data.h"
#include "game/shell/game_controler.h"
#include "game/shell/game_scenes.h"
#include "round_runner.h"

namespace {

// The game as the headless launcher runs it, with a renderer that can be switched on.
struct RoundRig {
  static std::filesystem::path FreshDir() {
    std::filesystem::path d = std::filesystem::temp_directory_path() / "tankarena-bench-rounds";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }

  RoundRig() : dir(FreshDir()), preferences(dir / "prefs.json") {
    engine::Random::Shared().Seed(7);
    engine::Preferences::InstallShared(&preferences);
    engine::Resources::InstallShared(&resources);
    engine::Audio::InstallShared(&audio);
    engine::Time::InstallShared(&time);
    engine::FrameLoop::InstallShared(&loop);
    // The simulated ad networks as a headless run has them: advertisements close by themselves,
    // the AdMob-like report thread is waited for each frame.
    adSim.overlay().SetAutoClose(true);
    engine::adsim::AdSim::InstallShared(&adSim);
    routines.Attach(loop);
    engine::RoutineScheduler::InstallShared(&routines);
    loop.Add(engine::FrameStage::Update, -2000, [this] {
      engine::adsim::AdmobReportThread::Shared().Drain();
      adSim.Update(time.unscaledDeltaTime());
      engine::adsim::AdmobReportThread::Shared().Drain();
    });
    scenes.Attach(loop);
    engine::SceneManager::InstallShared(&scenes);
    engine::WorldOptions wo;
    wo.tweens = &engine::TweenManager::Shared();
    wo.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, wo);
    engine::RendererOptions ro;
    ro.resolver = engine::ResourcesResolver(resources);
    ro.fontFile = resources.root() / "Fonts" / "DejaVuSans-Bold.ttf";
    renderer = engine::Renderer::CreateHeadless(1280, 720, ro);
    loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling,
             [this] { sticks.Update(time.deltaTime()); });
    loop.Add(engine::FrameStage::LateUpdate, [this] { ui.Update(time.deltaTime()); });
    // The screens over the world, when drawing.
    loop.Add(engine::FrameStage::Draw, engine::world_order::kOverlay, [this] {
      if (drawing) ui.Draw(*renderer);
    });
    loop.Add(engine::FrameStage::EndOfFrame, [this] {
      if (runner) runner->Tick(time.time());
    });
    GameControler::Setup setup;
    setup.sticks = &sticks;
    setup.resources = &resources;
    setup.preferences = &preferences;
    // A profile at level 7 plays chaos; debug mode grants it without touching the record.
    setup.config.IsDebugMode = true;
    setup.onStateEntered = [this](GameState s) {
      if (runner) runner->OnStateEntered(s);
    };
    RegisterGameScenes(scenes, std::move(setup));
    scenes.LoadScene("Splash");
    for (int i = 0; i < 600 && GameControler::GetInstance() == nullptr; ++i) loop.RunFrame();
  }

  // Rounds of `mode` from now on (the round in progress, if any, finishes first).
  void Play(GameMode mode) {
    RoundRunnerOptions o;
    o.mode = mode;
    o.declineOffers = true;
    o.rounds = 1000000;  // as many as the frames take
    runner = std::make_unique<RoundRunner>(o, log, log);
    runner->OnStateEntered(GameState::INIT);  // start at once
    // Warm up: two rounds, so that pools and caches have grown.
    for (int i = 0; i < 60 * 600 && runner->roundsSettled() < 2; ++i) loop.RunFrame();
  }

  void SetDrawing(bool draw) {
    drawing = draw;
    world->SetRenderer(draw ? renderer.get() : nullptr);
  }

  std::filesystem::path dir;
  engine::Preferences preferences;
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  engine::Audio audio{std::make_unique<engine::SilentAudioBackend>(), &resources};
  engine::Time time;
  engine::adsim::AdSim adSim;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::UIRoot ui{1280, 720};
  engine::JoystickKit sticks;
  engine::SceneManager scenes{routines};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Renderer> renderer;
  std::ostringstream log;
  std::unique_ptr<RoundRunner> runner;
  bool drawing = false;
};

RoundRig& Rig() {
  static RoundRig* rig = new RoundRig();  // kept to the end of the program
  return *rig;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  return v[i];
}

void RoundFrames(benchmark::State& state, GameMode mode) {
  RoundRig& rig = Rig();
  rig.Play(mode);
  rig.SetDrawing(state.range(0) != 0);
  const int roundsBefore = rig.runner->roundsSettled();
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  long playAllocations = 0;
  long playFrames = 0;
  UserData& profile = UserData::GetInstance();
  for (auto _ : state) {
    const bool playing = profile.state == PlayerState::PLAYING;
    if (playing) test_support::StartCountingAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    rig.loop.RunFrame();
    const auto t1 = std::chrono::steady_clock::now();
    if (playing) {
      long n = test_support::StopCountingAllocations();
      if (profile.state == PlayerState::PLAYING) {
        playAllocations += n;
        ++playFrames;
      }
    }
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us * 1e-6);
  }
  rig.SetDrawing(false);
  if (rig.runner->exitCode() != 0) state.SkipWithError(rig.log.str().c_str());
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["rounds"] = rig.runner->roundsSettled() - roundsBefore;
  state.counters["play_frames"] = static_cast<double>(playFrames);
  state.counters["allocs/play_frame"] =
      playFrames > 0 ? static_cast<double>(playAllocations) / static_cast<double>(playFrames) : 0.0;
}

void BM_ClassicRoundFrames(benchmark::State& state) {
  RoundFrames(state, GameMode::CLASSIC_MODE);
}
void BM_ChaosRoundFrames(benchmark::State& state) {
  RoundFrames(state, GameMode::CHAO_MODE);
}

// 10 000 frames each: a dozen whole rounds without drawing, a few with it.
BENCHMARK(BM_ClassicRoundFrames)->Arg(0)->Arg(1)->Iterations(10000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChaosRoundFrames)->Arg(0)->Arg(1)->Iterations(10000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
