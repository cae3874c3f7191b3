/*
 * Gives a test a running headless game and small probes to look into it. SetUp clears the shared
 * state that an earlier test may have left, installs the fixture's own engine objects as the
 * shared ones, then loads a one-scene game and runs one frame. Later events come back through
 * callbacks into entered and preloaded, while Shown, Logged and AdLoaded go through the game's
 * static instances.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_manager.h"
#include "game/ads/zuv_log_event_manager.h"
#include "game/entity/contexts.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"

// A started game: the engine pieces of a headless run, a scene with the ad manager, the screen
// manager and the root controller, run for one frame so that start-up has entered INIT.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Contexts::ResetSharedInstance();
    UIManager::ResetRegistry();
    UserData::ResetInstance();
    ZUVUtility::ZUVLogEventManager::ClearHistory();
    engine::Platform::SetNetworkReachable(true);
    engine::Clock::Reset();
    engine::Resources::InstallShared(&resources);
    engine::Audio::InstallShared(&audio);
    engine::Time::InstallShared(&time);
    // Both must be attached before the RunFrame below, which is what drives them.
    routines.Attach(loop);
    scenes.Attach(loop);

    scenes.RegisterScene("Test", [this](engine::Scene& scene) {
      scene.CreateObject("AdManager")->AddBehaviour<ZUVUtility::AdManager>();
      engine::SceneObject* ui = scene.CreateObject("UIRoot");
      GameControler::Setup setup;
      setup.resources = &resources;
      setup.preferences = &preferences;
      setup.uiManager = ui->AddBehaviour<UIManager>();
      setup.onStateEntered = [this](GameState s) { entered.push_back(s); };
      // Records the request as "path|key" and loads nothing, so a test can compare plain strings.
      setup.preloadAsset = [this](const std::string& path, const std::string& key) {
        preloaded.push_back(path + "|" + key);
      };
      scene.CreateObject("GameControler")->AddBehaviour<GameControler>(std::move(setup));
    });
    scenes.LoadScene("Test");
    loop.RunFrame();
    controller = GameControler::GetInstance();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use controller
    // without a null check.
    ASSERT_NE(controller, nullptr);
    // Drops the states entered during start-up; a test sees only the ones it causes itself.
    entered.clear();
  }

  void TearDown() override {
    engine::Clock::Reset();
    engine::Audio::InstallShared(nullptr);
    engine::Time::InstallShared(nullptr);  // the fixture's clock goes with it
  }

  static bool Shown(UIType type) {
    GUIViewBase* screen = UIManager::GetUI(type);
    return screen != nullptr && screen->IsShow();
  }

  // Needs an exact match of all three fields, anywhere in the history since SetUp cleared it. It
  // tells nothing about order or repeats.
  static bool Logged(const std::string& category, const std::string& key,
                     const std::string& value) {
    for (const auto& e : ZUVUtility::ZUVLogEventManager::History()) {
      if (e.category == category && e.key == key && e.value == value) return true;
    }
    return false;
  }

  // Pretends that an ad network has a rewarded video (or an interstitial) ready.
  static void AdLoaded(bool rewarded, bool ready) {
    auto& manager = ZUVUtility::AdManager::Instance();
    // The two flags exclude each other: rewarded and ready gives (false, true), an interstitial
    // that is ready gives (true, false), and not ready gives (false, false) on either event.
    ZUVUtility::AdEventArgs args("Admob", !rewarded && ready, rewarded && ready);
    (rewarded ? manager.OnRADLoaded : manager.OnIADLoaded).Raise(&manager, args);
  }

  UserData& profile() { return UserData::GetInstance(); }

  // Members are built from top to bottom and destroyed in reverse. Keep resources above audio, and
  // time above loop and routines, because the later ones are constructed from the earlier ones.
  engine::Preferences preferences;
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  engine::Audio audio{std::make_unique<engine::SilentAudioBackend>(), &resources};
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  GameControler* controller = nullptr;
  std::vector<GameState> entered;
  std::vector<std::string> preloaded;
};
