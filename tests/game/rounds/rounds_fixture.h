#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/ecs/group.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/ads/ad_manager.h"
#include "game/battle/entity_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/rounds/game_create_service.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

// A started game with a world (physics, paths searched on the spot, tweens): the engine pieces
// of a headless run, the screen manager with its layers and the root controller, run for one
// frame so that start-up has entered INIT. Rounds are started as the home page starts them.
class RoundsFixture : public ::testing::Test {
 protected:
  // The asset folder the game reads; a test may point it elsewhere before SetUp.
  virtual std::string AssetRoot() const { return TANKARENA_TEST_ASSETS; }

  void SetUp() override {
    // Tweens of an earlier test (a camera glide) must not finish into this one.
    engine::TweenManager::Shared().KillAll();
    Contexts::ResetSharedInstance();
    UIManager::ResetRegistry();
    UserData::ResetInstance();
    engine::Platform::SetNetworkReachable(true);
    engine::Clock::Reset();
    engine::Random::Shared().Seed(7);
    resources = std::make_unique<engine::Resources>(AssetRoot());
    audio = std::make_unique<engine::Audio>(std::make_unique<engine::SilentAudioBackend>(),
                                            resources.get());
    engine::Resources::InstallShared(resources.get());
    engine::Audio::InstallShared(audio.get());
    engine::Time::InstallShared(&time);
    engine::FrameLoop::InstallShared(&loop);
    routines.Attach(loop);
    engine::RoutineScheduler::InstallShared(&routines);
    scenes.Attach(loop);
    engine::SceneManager::InstallShared(&scenes);
    engine::WorldOptions options;
    options.tweens = &engine::TweenManager::Shared();
    options.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, options);

    scenes.RegisterScene("Test", [this](engine::Scene& scene) {
      scene.CreateObject("AdManager")->AddBehaviour<ZUVUtility::AdManager>();
      engine::SceneObject* root = scene.CreateObject("UIRoot");
      auto* ui = root->AddBehaviour<UIManager>();
      ui->bgLayer = root->CreateChild("bgLayer");
      ui->objLayer = root->CreateChild("objLayer");
      ui->joySticCanvas = root->CreateChild("joySticCanvas");
      GameControler::Setup setup;
      setup.resources = resources.get();
      setup.preferences = &preferences;
      setup.uiManager = ui;
      setup.config.IsDebugMode = debugMode;
      setup.onStateEntered = [this](GameState s) { entered.push_back(s); };
      scene.CreateObject("GameControler")->AddBehaviour<GameControler>(std::move(setup));
    });
    scenes.LoadScene("Test");
    loop.RunFrame();
    controller = GameControler::GetInstance();
    ASSERT_NE(controller, nullptr);
    entered.clear();
  }

  void TearDown() override {
    engine::TweenManager::Shared().KillAll();
    engine::Clock::Reset();
    engine::Platform::SetNetworkReachable(true);
    world.reset();
    engine::Audio::InstallShared(nullptr);
  }

  UserData& profile() { return UserData::GetInstance(); }
  Services& services() { return *controller->service; }
  GameCreateService& create() { return *services().createService; }
  GameEntity* player() { return services().entityService->player; }

  // What the home page's mode button does. The loading screen then shows for `loadingSeconds`
  // (it sets its own minimum when shown; tests choose a short one).
  void StartRound(GameMode mode, float loadingSeconds = 0.0f) {
    profile().mode = mode;
    profile().IsTryTankPlay = false;
    profile().IsTryBulletPlay = false;
    profile().NewPlay();
    controller->setGameState(GameState::NEWPLAY);
    profile().loadingShowTime = loadingSeconds;
  }

  // Runs frames until `done` holds (checked after each frame) or `seconds` of game time passed.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = time.time() + seconds;
    while (time.time() < end) {
      loop.RunFrame();
      if (done()) return true;
    }
    return done();
  }
  void RunSeconds(double seconds) {
    RunUntil([] { return false; }, seconds);
  }
  bool RunUntilState(PlayerState state, double seconds) {
    return RunUntil([this, state] { return profile().state == state; }, seconds);
  }

  int Count(const engine::ecs::Matcher& matcher) {
    return Contexts::sharedInstance().game.GetGroup(matcher)->count();
  }
  // Members not yet marked for recycling.
  int Live(const engine::ecs::Matcher& matcher) {
    int n = 0;
    for (engine::ecs::Entity* e : *Contexts::sharedInstance().game.GetGroup(matcher)) {
      if (!static_cast<GameEntity*>(e)->hasDestroyed()) ++n;
    }
    return n;
  }

  bool debugMode = false;
  engine::Preferences preferences;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::Audio> audio;
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  std::unique_ptr<engine::World> world;
  GameControler* controller = nullptr;
  std::vector<GameState> entered;
};
