// Saves a picture of every menu and round-end screen, shown over a started game, at one window
// size:
//
//   build/<dir>/tools/screen_gallery/screen_gallery OUTDIR [WIDTHxHEIGHT]
//
// Each screen is shown alone (the home page under the popups that open over it), given a second
// for its opening, drawn headless and saved as OUTDIR/<screen>.png. Nothing is saved to a profile.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/frame_loop.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_root.h"
#include "game/ads/ad_manager.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/screens/leave_round_view.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_controller.h"
#include "game/screens/re_ward_view3.h"
#include "game/screens/task_view.h"
#include "game/screens/ui_font.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"

// Starts the game headless, then works through a list of shots: set up the screen, run frames,
// draw, save. Returns 2 for a missing directory argument or a malformed size, 1 when a picture
// cannot be written, and 0 when all are saved.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: screen_gallery OUTDIR [WIDTHxHEIGHT]\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  int width = 1280;
  int height = 720;
  // Both numbers must convert: "844x390" gives 844 and 390, while "844" converts just one and is
  // refused. Without the argument the size stays 1280x720.
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::cerr << "screen_gallery: the size is WIDTHxHEIGHT, for example 844x390\n";
    return 2;
  }
  std::filesystem::create_directories(out);

  engine::Resources resources(TANKARENA_GALLERY_ASSETS);
  engine::Resources::InstallShared(&resources);
  engine::Preferences preferences;  // in memory: the gallery's profile is thrown away
  engine::Preferences::InstallShared(&preferences);
  engine::Audio audio(std::make_unique<engine::SilentAudioBackend>(), &resources);
  engine::Audio::InstallShared(&audio);
  engine::Time time;
  engine::Time::InstallShared(&time);
  engine::FrameLoop loop(time);
  engine::RoutineScheduler routines(time);
  routines.Attach(loop);
  engine::UIRoot ui(width, height);
  ui.SetDesignSize(1280, 720, 0.7f);
  // The lambda holds ui and time by reference; both live until main returns, so they are valid in
  // every frame run below.
  loop.Add(engine::FrameStage::LateUpdate, [&] { ui.Update(time.deltaTime()); });
  engine::SceneManager scenes(routines);
  scenes.Attach(loop);
  engine::Platform::SetNetworkReachable(true);

  engine::RendererOptions options;
  options.resolver = engine::ResourcesResolver(resources);
  options.fontFile = UIFontFile(resources, kDefaultUIFont);
  // Has the same size as the UI root, so a picture covers exactly the window that the screens were
  // laid out for.
  auto renderer = engine::Renderer::CreateHeadless(width, height, options);

  scenes.RegisterScene("Gallery", [&](engine::Scene& scene) {
    scene.CreateObject("AdManager")->AddBehaviour<ZUVUtility::AdManager>();
    engine::SceneObject* root = scene.CreateObject("UIRoot");
    GameControler::Setup setup;
    setup.resources = &resources;
    setup.preferences = &preferences;
    setup.uiManager = root->AddBehaviour<UIManager>();
    scene.CreateObject("GameControler")->AddBehaviour<GameControler>(std::move(setup));
  });
  scenes.LoadScene("Gallery");
  // Lets the scene load and the controller start before a screen is shown or the profile is
  // changed.
  loop.RunFrame();
  GameConfig::IsMobile = false;  // rewarded offers show as available

  // Sample results for the screens to display. They are set after start-up and shared by all
  // shots, so a shot that changes them affects the ones after it.
  UserData& profile = UserData::GetInstance();
  profile.playerData.Kill = 5;
  profile.playerData.Score = 640;
  profile.playerData.Level = 4;
  profile.playerData.TotalPlayTime = 75.0f;
  profile.roundRank = 2;
  profile.roundRounceMoeny = 180;
  profile.localData.Diamonds = 120;

  struct Shot {
    const char* name;
    std::function<void()> show;
  };
  // Builds an action that hides the screens in the type table and then shows one, so a shot does
  // not depend on what the previous one left open. Hiding a screen that was never shown creates
  // nothing.
  auto only = [](UIType type) {
    return [type] {
      for (const auto& info : UITypeTable()) UIManager::HideUI(info.type);
      UIManager::ShowUI(type);
    };
  };
  // Order matters here: "result_level_up" needs the 75 seconds of play time set above, and
  // "result" then lowers it to 8 for itself and all later shots.
  const std::vector<Shot> shots = {
      {"home", only(UIType::HomePage)},
      {"settings", only(UIType::SettingView)},
      {"help", only(UIType::HelpView)},
      {"revive", only(UIType::ReLifeView)},
      {"extra_coins", only(UIType::ReWardView)},
      {"extra_coins_count", only(UIType::ReWardView2)},
      {"task_reward",
       [&] {
         // The task list goes first because only() would hide the reward popup again. SetData
         // comes last, since GetUI has a popup to return only once ShowUI has created it.
         only(UIType::TaskView)();
         UIManager::ShowUI(UIType::ReWardView3);
         UIManager::GetUI<ReWardView3>(UIType::ReWardView3)->SetData("d_30");
       }},
      {"result_level_up", only(UIType::ResultView)},
      {"result",
       [&] {
         profile.playerData.TotalPlayTime = 8.0f;  // no level this time
         profile.localData.PlayTimes = 3;
         // Must happen before the result screen is shown, as must the two assignments above.
         profile.SaveLastLogin();  // signed in today: no sign-in over the result
         only(UIType::ResultView)();
       }},
      {"garage", only(UIType::TankUpgradeView)},
      {"shell_shop", only(UIType::BulletShopView)},
      {"tasks", only(UIType::TaskView)},
      {"achievements",
       [&] {
         only(UIType::TaskView)();
         // The same screen as in "tasks", switched to index 1 of its controller after it has been
         // shown.
         if (auto* view = UIManager::GetUI<TaskView>(UIType::TaskView)) {
           view->component()->GetController("taskxuangxiangka")->SetSelectedIndex(1);
         }
       }},
      {"sign_in", only(UIType::SignView)},
      {"profile", only(UIType::PlayerInfoView)},
      {"leave_round",
       [&] {
         only(UIType::HomePage)();
         LeaveRoundView::Instance().DoShow();
       }},
  };
  for (const Shot& shot : shots) {
    shot.show();
    // Nothing is drawn during these frames; the picture holds the state after the last one, when
    // opening movements have had time to finish.
    for (int i = 0; i < 90; ++i) loop.RunFrame();
    // The one renderer serves all shots, so without this the previous picture would remain
    // wherever the new screen does not paint.
    renderer->Clear(engine::Color{0.09f, 0.11f, 0.13f, 1.0f});
    ui.Draw(*renderer);
    const std::filesystem::path file = out / (std::string(shot.name) + ".png");
    if (!renderer->SaveScreenshot(file)) {
      std::cerr << "screen_gallery: could not write " << file << "\n";
      // Stops at the first failure; pictures already written stay in the directory.
      return 1;
    }
    std::cout << file.string() << "\n";
    // This view is opened directly and not through UIManager::ShowUI, so it is also closed
    // directly.
    LeaveRoundView::Instance().DoHide();
  }
  // The shared pointer refers to a local object, so it is cleared before that object is destroyed.
  engine::Audio::InstallShared(nullptr);
  return 0;
}
