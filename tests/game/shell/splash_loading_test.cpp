#include "game/shell/splash_loading.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/frame_loop.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "game/ads/ad_manager.h"
#include "game/entity/contexts.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_scenes.h"

namespace {

// From the splash scene to the home page, frame by frame, as the launcher runs it.
TEST(SplashLoadingTest, BarMovesForwardOnePercentAFrameAndMainStartsOnlyAfter100) {
  Contexts::ResetSharedInstance();
  UIManager::ResetRegistry();
  UserData::ResetInstance();
  engine::Preferences preferences;
  engine::Resources resources(TANKARENA_TEST_ASSETS);
  engine::Resources::InstallShared(&resources);
  engine::Audio audio(std::make_unique<engine::SilentAudioBackend>(), &resources);
  engine::Audio::InstallShared(&audio);
  engine::Time time;
  engine::FrameLoop loop(time);
  engine::RoutineScheduler routines(time);
  routines.Attach(loop);
  engine::UIRoot ui(1280, 720);
  engine::SceneManager scenes(routines);
  scenes.Attach(loop);

  std::vector<GameState> entered;
  GameControler::Setup setup;
  setup.resources = &resources;
  setup.preferences = &preferences;
  setup.onStateEntered = [&](GameState s) { entered.push_back(s); };
  RegisterGameScenes(scenes, std::move(setup));
  scenes.LoadScene("Splash");

  // The bar is read after each frame; the frame in which it reaches 100 also allows the
  // activation, so Main is active after that frame and the last reading seen is 99.
  int last = 0;
  int mainFrame = -1;
  for (int frame = 0; frame < 200 && entered.empty(); ++frame) {
    loop.RunFrame();
    if (scenes.activeScene().name() != "Splash") {
      if (mainFrame < 0) mainFrame = frame;
      continue;
    }
    auto* splash = scenes.activeScene().Find("Splash")->GetBehaviour<SplashLoading>();
    ASSERT_NE(splash, nullptr);
    int value = splash->progressValue();
    // The bar on screen is the splash panel's "n5".
    ASSERT_EQ(ui.numChildren(), 1);
    engine::UIElement* bar = ui.FindDescendant("n5");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->AsProgressBar()->value(), value);
    EXPECT_GE(value, last) << "frame " << frame;
    EXPECT_LE(value - last, 1) << "frame " << frame;
    last = value;
  }
  EXPECT_EQ(last, 99);
  EXPECT_GE(mainFrame, 99) << "Main activated before the bar could reach 100";
  ASSERT_EQ(entered, (std::vector<GameState>{GameState::INIT}));
  EXPECT_EQ(scenes.activeScene().name(), "Main");
  EXPECT_NE(ZUVUtility::AdManager::TryInstance(), nullptr) << "kept across the scene load";
  EXPECT_TRUE(UIManager::GetUI(UIType::HomePage)->IsShow());
  EXPECT_EQ(ui.FindDescendant("n5"), nullptr) << "the splash panel goes with its scene";
  engine::Audio::InstallShared(nullptr);
}

}  // namespace
