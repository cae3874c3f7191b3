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
  engine::SceneManager scenes(routines);
  scenes.Attach(loop);

  std::vector<GameState> entered;
  GameControler::Setup setup;
  setup.resources = &resources;
  setup.preferences = &preferences;
  setup.onStateEntered = [&](GameState s) { entered.push_back(s); };
  RegisterGameScenes(scenes, std::move(setup));
  scenes.LoadScene("Splash");

  int last = 0;
  int framesAt100 = -1;
  for (int frame = 0; frame < 200 && entered.empty(); ++frame) {
    loop.RunFrame();
    if (scenes.activeScene().name() != "Splash") {
      ASSERT_EQ(last, 100) << "Main activated before the bar reached 100";
      continue;
    }
    auto* splash = scenes.activeScene().Find("Splash")->GetBehaviour<SplashLoading>();
    ASSERT_NE(splash, nullptr);
    int value = splash->progressValue();
    EXPECT_GE(value, last) << "frame " << frame;
    EXPECT_LE(value - last, 1) << "frame " << frame;
    last = value;
    if (value == 100 && framesAt100 < 0) framesAt100 = frame;
  }
  EXPECT_EQ(last, 100);
  EXPECT_GE(framesAt100, 99) << "the bar cannot reach 100 in fewer than 100 frames";
  ASSERT_EQ(entered, (std::vector<GameState>{GameState::INIT}));
  EXPECT_EQ(scenes.activeScene().name(), "Main");
  EXPECT_NE(ZUVUtility::AdManager::TryInstance(), nullptr) << "kept across the scene load";
  EXPECT_TRUE(UIManager::GetUI(UIType::HomePage)->IsShow());
  engine::Audio::InstallShared(nullptr);
}

}  // namespace
