// The launcher: reads the options, sets up the platform (preferences, resources, time, audio,
// window or headless), registers the game's scenes and runs frames from the splash scene on.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/auto_play_bot.h"
#include "app/sandbox_fight.h"
#include "app/frame_stats.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/error.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/input/sdl_input.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_root.h"
#include "engine/world/screenshot_at.h"
#include "engine/world/template.h"
#include "engine/world/world.h"
#include "engine/adsim/ad_sim.h"
#include "engine/adsim/sim_admob.h"
#include "engine/analytics/analytics_sim.h"
#include "game/ads/ad_manager.h"
#include "game/presentation/assets_manager.h"
#include "game/screens/screen_keys.h"
#include "game/screens/ui_font.h"
#include "game/shell/game_scenes.h"
#include "game/shell/game_trace.h"
#include "ad_settings.h"
#include "launcher_options.h"
#include "profile_command.h"
#include "round_runner.h"
#include "run_record.h"

namespace {

// The picture of the game: a window, or an offscreen frame in a headless run that was asked for a
// screenshot (headless runs draw nothing otherwise). Platform events are read at the start of each
// frame, the picture is drawn at its end.
class Display {
 public:
  Display(engine::FrameLoop& loop, engine::SceneManager& scenes, engine::UIRoot& ui,
          engine::Resources& resources, bool headless)
      : loop_(loop), scenes_(scenes), ui_(ui) {
    engine::RendererOptions options;
    options.resolver = engine::ResourcesResolver(resources);
    options.fontFile = UIFontFile(resources, kDefaultUIFont);
    const int w = static_cast<int>(ui.width() * ui.contentScale() + 0.5f);
    const int h = static_cast<int>(ui.height() * ui.contentScale() + 0.5f);
    renderer_ = headless ? engine::Renderer::CreateHeadless(w, h, options)
                         : engine::Renderer::CreateWindowed("tankarena", w, h, options);
    if (!headless) {
      loop.Add(engine::FrameStage::Input, engine::frame_order::kPlatformEvents, [this] { Poll(); });
    }
    loop.Add(engine::FrameStage::Draw, [this] {
      // Over the world's picture when the world draws, else on an empty backdrop.
      if (!overWorld_) renderer_->Clear(engine::Color{0.09f, 0.11f, 0.13f, 1.0f});
      ui_.Draw(*renderer_);
      // A simulated network's advertisement covers everything while it is up.
      engine::adsim::AdSim::Shared().overlay().Draw(renderer_->sdl(), &renderer_->texts(),
                                                    renderer_->width(), renderer_->height());
    });
    if (!headless) {
      loop.Add(engine::FrameStage::Draw, engine::world_order::kPresent,
               [this] { renderer_->Present(); });
    }
  }

  engine::Renderer& renderer() { return *renderer_; }
  // The world draws first (it clears the frame); the screens go over it.
  void DrawOverWorld() { overWorld_ = true; }
  // Touches, the mouse, the keys and gamepads go to these sticks (laid out for the window).
  void SetSticks(engine::JoystickKit* sticks) {
    sticks_ = sticks;
    if (sticks_ != nullptr) {
      sticks_->SetScreenSize({static_cast<float>(renderer_->width()),
                              static_cast<float>(renderer_->height())});
      engine::InitSdlGamepads();
    }
  }

 private:
  void Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) loop_.RequestStop();
      if (engine::HandleSdlGamepadDevice(event)) continue;
      // An advertisement on screen takes the keys and the pointer (Escape or its close button).
      if (engine::adsim::AdSim::Shared().overlay().HandleEvent(event, renderer_->width(),
                                                               renderer_->height())) {
        continue;
      }
      if (event.type == SDL_WINDOWEVENT) {
        // Minimising the window is the desktop's form of going to the background.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) scenes_.SendApplicationPause(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) scenes_.SendApplicationPause(false);
      }
      if (HandleScreenEvent(event)) continue;
      if (sticks_ != nullptr) {
        const engine::Vector2 size{static_cast<float>(renderer_->width()),
                                   static_cast<float>(renderer_->height())};
        if (auto e = engine::TranslateSdlEvent(event, size)) sticks_->HandleEvent(*e);
      }
    }
  }

  // The screens' share of the events: clicks and presses on their elements, typing into a
  // focused input, Escape and Enter. True when the event is used up; presses on no element, and
  // every move and release, also reach the sticks.
  bool HandleScreenEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
      if (ui_.focus() == nullptr) return false;
      ui_.InputText(event.text.text);
      return true;
    }
    if (event.type == SDL_KEYDOWN) {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_BACKSPACE && ui_.focus() != nullptr) {
        ui_.InputBackspace();
        return true;
      }
      if (event.key.repeat != 0) return false;
      if (key == SDLK_ESCAPE) return ScreenKeys::Press(ScreenKey::Escape);
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return ScreenKeys::Press(ScreenKey::Enter);
      // Typing a nickname: the driving keys are letters too.
      return ui_.focus() != nullptr;
    }
    const engine::Vector2 size{static_cast<float>(renderer_->width()),
                               static_cast<float>(renderer_->height())};
    auto e = engine::TranslateSdlEvent(event, size);
    if (!e || e->type == engine::InputEventType::KeyDown || e->type == engine::InputEventType::KeyUp) {
      return false;
    }
    engine::UIPointerResult r = ui_.HandleEvent(*e);
    const bool press =
        e->type == engine::InputEventType::MouseDown || e->type == engine::InputEventType::FingerDown;
    // A press that something on screen takes (a button, a list, a text input) stays with the
    // screens; one on a picture or a bar goes on to the sticks below.
    return press && (r.target != nullptr || ui_.focus() != nullptr);
  }

  engine::FrameLoop& loop_;
  engine::SceneManager& scenes_;
  engine::UIRoot& ui_;
  std::unique_ptr<engine::Renderer> renderer_;
  engine::JoystickKit* sticks_ = nullptr;
  bool overWorld_ = false;
};

std::unique_ptr<engine::Audio> MakeAudio(bool headless, engine::Resources& resources) {
  if (!headless) {
    auto mixer = engine::MixerAudioBackend::Open();
    if (mixer) return std::make_unique<engine::Audio>(std::move(mixer), &resources);
    engine::Log::Warning("No sound device could be opened; the game runs silent.");
  }
  return std::make_unique<engine::Audio>(std::make_unique<engine::SilentAudioBackend>(),
                                         &resources);
}

}  // namespace

// The smallest scale of the 1280x720 screens: below it (a phone-sized window) the screens get
// less room instead of smaller text.
constexpr float kReadableUIScale = 0.7f;

int main(int argc, char** argv) {
  ParseResult parsed = ParseLauncherOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "tankarena: " << parsed.error << "\n";
    return 2;
  }
  // --record and --replay settle the seed, the mode and the profile before anything reads them.
  RunRecordSession runRecord;
  if (std::string recordError; !runRecord.Begin(parsed.options, &recordError)) {
    std::cerr << "tankarena: " << recordError << "\n";
    return 2;
  }
  const LauncherOptions& options = parsed.options;
  if (options.help) {
    std::cout << LauncherHelpText();
    return 0;
  }

  if (options.debug) engine::Log::SetDebugEnabled(true);  // debug builds have it on already
  engine::Platform::SetAppVersion(TANKARENA_VERSION);
  engine::Platform::SetNetworkReachable(!options.offline);
  engine::Platform::SetWindowed(!options.headless);
  std::uint64_t seed = options.seed.value_or(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::Shared().Seed(seed);

  if (!options.traceFile.empty()) {
    std::string traceError;
    if (!GameTrace::Open(options.traceFile, &traceError)) {
      std::cerr << "tankarena: " << traceError << "\n";
      return 2;
    }
  }
  // Flushes the trace however the run ends.
  struct TraceCloser {
    ~TraceCloser() { GameTrace::Close(); }
  } traceCloser;


  std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  engine::Preferences preferences(dataDir / "prefs.json");
  // A dump only reads: a damaged store stays exactly as it is for the real start to set aside.
  preferences.Load(options.dumpProfile ? engine::Preferences::DamagedFile::LeaveInPlace
                                       : engine::Preferences::DamagedFile::SetAside);
  engine::Preferences::InstallShared(&preferences);

  engine::Resources resources(options.assetsDir.empty() ? TANKARENA_ASSET_DIR : options.assetsDir);
  engine::Resources::InstallShared(&resources);

  if (options.dumpProfile) return RunDumpProfile(resources, preferences, options.debug);
  if (options.saveProfile) return RunSaveProfile(resources, preferences, options.debug);

  // Ads: the configuration server and the simulated networks (settings.json, then the options),
  // and the analytics stand-ins writing to <data dir>/analytics.
  AdSettings adSettings;
  std::vector<std::string> adWarnings;
  std::string adError;
  if (!ResolveAdSettings(dataDir, options.adServer, options.adFill, adSettings, adWarnings,
                         adError)) {
    std::cerr << "tankarena: " << adError << "\n";
    return 2;
  }
  for (const auto& warning : adWarnings) engine::Log::Warning(warning);
  ZUVUtility::AdManager::SetConfigServer(adSettings.adServer);
  engine::adsim::AdSim adSim(adSettings.sim);
  adSim.overlay().SetAutoClose(options.headless);
  engine::adsim::AdSim::InstallShared(&adSim);
  engine::analytics::AnalyticsSettings analyticsSettings;
  analyticsSettings.folder = dataDir;
  engine::analytics::AnalyticsSim analytics(analyticsSettings);
  engine::analytics::AnalyticsSim::InstallShared(&analytics);

  auto audio = MakeAudio(options.headless, resources);
  engine::Audio::InstallShared(audio.get());

  engine::Time time;
  engine::Time::InstallShared(&time);
  engine::FrameLoop loop(time, options.headless ? engine::FrameLoop::Mode::Headless
                                                : engine::FrameLoop::Mode::Windowed);
  engine::FrameLoop::InstallShared(&loop);
  engine::RoutineScheduler routines(time);
  routines.Attach(loop);
  engine::RoutineScheduler::InstallShared(&routines);
  // The stand-in ad networks and analytics services run on real time, ahead of the behaviours.
  // Headless runs wait for the AdMob-like network's report thread each frame, so that its
  // reports reach the game on the same frames in every run of a seed (and in a replay).
  const bool drainAdReports = options.headless;
  loop.Add(engine::FrameStage::Update, -2000, [&adSim, &analytics, &time, drainAdReports] {
    if (drainAdReports) engine::adsim::AdmobReportThread::Shared().Drain();
    adSim.Update(time.unscaledDeltaTime());
    if (drainAdReports) engine::adsim::AdmobReportThread::Shared().Drain();
    analytics.Update(time.unscaledDeltaTime());
  });
  // The UI root outlives the scenes, whose screens hang their panels on it.
  // Screens are laid out for 1280 x 720 and scaled to fit the window.
  engine::UIRoot ui(options.windowWidth, options.windowHeight);
  ui.SetDesignSize(1280, 720, kReadableUIScale);
  loop.Add(engine::FrameStage::LateUpdate, [&ui, &time] { ui.Update(time.deltaTime()); });
  // The sticks outlive the scenes: the input systems let go of them when the scenes go.
  engine::JoystickKit sticks;
  sticks.SetScreenSize({static_cast<float>(options.windowWidth),
                        static_cast<float>(options.windowHeight)});
  engine::SceneManager scenes(routines);
  scenes.Attach(loop);
  engine::SceneManager::InstallShared(&scenes);
  // The game's world: physics, tweens (the shared manager the camera and screens use) and the
  // path finder, whose searches run on the spot in recorded and replayed runs.
  engine::WorldOptions worldOptions;
  worldOptions.tweens = &engine::TweenManager::Shared();
  // Headless runs (rounds, bots, the sandbox fight) search on the spot too, so that a seed
  // replays them exactly.
  const bool synchronousPaths = runRecord.synchronousPaths() || options.headless;
  worldOptions.pathMode =
      synchronousPaths ? engine::PathFinderMode::Synchronous : engine::PathFinderMode::Threaded;
  engine::World world(loop, worldOptions);

  std::unique_ptr<Display> display;
  std::unique_ptr<engine::ScreenshotAt> screenshot;
  if (!options.headless || options.screenshot) {
    try {
      display = std::make_unique<Display>(loop, scenes, ui, resources, options.headless);
    } catch (const engine::Error& e) {
      std::cerr << "tankarena: " << e.what() << " (try --headless)\n";
      return 1;
    }
    if (options.screenshot) {
      screenshot =
          std::make_unique<engine::ScreenshotAt>(loop, display->renderer(), *options.screenshot);
    }
    world.SetRenderer(&display->renderer());
    display->DrawOverWorld();
  }

  // The three on-screen sticks: fed by the window's events, stepped at the start of each frame
  // (before the game reads them); the round's screen switches them on and off.
  loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling,
           [&sticks, &time] { sticks.Update(time.deltaTime()); });
  // A replay's input comes from the record alone.
  if (display && !options.headless && !runRecord.replaying()) display->SetSticks(&sticks);
  runRecord.Attach(loop, sticks, ui);
  // --autoplay: a bot plays through those sticks and the screens' buttons; it decides just before
  // the sticks read their input. Its random source is its own, so the game's stays as it is.
  std::unique_ptr<AutoPlayBot> bot;
  if (options.autoplay) {
    AutoPlayBot::Options botOptions;
    botOptions.seed = seed ^ 0x9e3779b97f4a7c15ull;
    botOptions.mode = options.play;
    bot = std::make_unique<AutoPlayBot>(sticks, &ui, &world.paths(), botOptions);
    loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling - 1,
             [&bot, &time] { bot->Tick(time.deltaTime()); });
  }

  GameState lastState = GameState::INIT;
  bool enteredAny = false;
  GameControler::Setup setup;
  setup.sticks = &sticks;
  setup.config.IsDebugMode = options.debug;
  setup.resources = &resources;
  setup.preferences = &preferences;
  // Start-up preloads the shop's shell previews, one per frame, into the screens' template cache.
  AssetsManager::GetInstance().Install(resources, scenes);
  setup.preloadAsset = [](const std::string& path, const std::string& key) {
    try {
      AssetsManager::GetInstance().PreloadAssets(path, key);
    } catch (const engine::Error& e) {
      engine::Log::Warning("Preload of " + key + " failed: " + e.what());
    }
  };
  // --play and --rounds start rounds as the home page's mode buttons do and report each one.
  std::unique_ptr<RoundRunner> rounds;
  if (!options.play.empty() || options.rounds) {
    RoundRunnerOptions ro;
    ro.mode = options.play == "chaos" ? GameMode::CHAO_MODE : GameMode::CLASSIC_MODE;
    ro.rounds = options.rounds;
    if (!ro.rounds && options.headless) ro.rounds = 1;
    if (options.headless) ro.roundTimeLimit = RoundRunner::kHeadlessRoundLimit;
    // A bot answers the offers and starts the rounds from the home page itself.
    ro.declineOffers = options.headless && !options.autoplay && !runRecord.replaysBot();
    ro.startByScreens = options.autoplay;
    rounds = std::make_unique<RoundRunner>(ro, std::cout, std::cerr);
    loop.Add(engine::FrameStage::EndOfFrame, [&rounds, &loop, &time] {
      if (!rounds->Tick(time.time())) loop.RequestStop();
    });
  }
  // --sandbox: a fight on the real game, set up without the round's screens.
  std::unique_ptr<SandboxFight> fight;
  if (options.sandbox) {
    SandboxFightOptions fo;
    fo.tank = options.sandboxTank;
    fo.shell = options.sandboxShell;
    fo.scripted = options.headless;
    fight = std::make_unique<SandboxFight>(fo, &sticks, std::cout, std::cerr);
    loop.Add(engine::FrameStage::EndOfFrame, [&fight, &loop] {
      if (!fight->Tick()) loop.RequestStop();
    });
  }
  setup.onStateEntered = [&](GameState state) {
    lastState = state;
    enteredAny = true;
    std::cout << "state " << GameStateName(state) << "\n" << std::flush;
    if (rounds) rounds->OnStateEntered(state);
    if (fight) fight->OnStateEntered(state);
  };
  RegisterGameScenes(scenes, std::move(setup));

  std::unique_ptr<FrameStats> frameStats;
  if (options.frameStats) frameStats = std::make_unique<FrameStats>(loop);

  int exitCode = 0;
  try {
    scenes.LoadScene("Splash");
    // A headless sandbox fights for about 20 s of game time unless told otherwise.
    long frames = options.frames ? *options.frames : (fight && options.headless ? 1200 : -1);
    loop.Run(frames);
  } catch (const engine::Error& e) {
    std::cerr << "tankarena: " << e.what() << "\n";
    if (!e.hint().empty()) std::cerr << "  " << e.hint() << "\n";
    exitCode = 1;
  } catch (const std::exception& e) {
    std::cerr << "tankarena: unexpected error: " << e.what() << "\n";
    exitCode = 1;
  }
  if (options.headless) {
    std::cout << "ran " << time.frameCount() << " frames (" << time.time()
              << " s of game time), state " << (enteredAny ? GameStateName(lastState) : "none")
              << "\n";
  }
  if (frameStats) frameStats->Report(std::cout);
  if (rounds && rounds->exitCode() != 0 && exitCode == 0) exitCode = rounds->exitCode();
  if (fight) {
    if (exitCode == 0) fight->Report(time.time());
    if (fight->exitCode() != 0 && exitCode == 0) exitCode = fight->exitCode();
  }
  if (screenshot && !screenshot->saved()) {
    std::cerr << "tankarena: no screenshot was saved (the run ended before "
              << options.screenshot->seconds
              << " s of game time, or the file could not be written)\n";
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}
