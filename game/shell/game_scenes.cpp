/*
 * Registers two scene builders. Splash creates its objects in one function, while Main is split
 * into two ordered load steps that pass one shared Setup from the UI root to the root controller.
 */
#include "game/shell/game_scenes.h"

#include <memory>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_manager.h"
#include "game/ads/app_rating.h"
#include "game/screens/ui_manager.h"
#include "game/shell/splash_loading.h"

void RegisterGameScenes(engine::SceneManager& scenes, GameControler::Setup setup) {
  scenes.RegisterScene("Splash", [](engine::Scene& scene) {
    engine::SceneObject* ads = scene.CreateObject("AdManager");
    ads->AddBehaviour<ZUVUtility::AdManager>();
    ads->AddBehaviour<AppRating>();  // kept across loads with the ad manager
    scene.CreateObject("Splash")->AddBehaviour<SplashLoading>();
  });

  // Both steps hold the same Setup, so the screen manager written by the first reaches the
  // controller built by the second.
  auto shared = std::make_shared<GameControler::Setup>(std::move(setup));
  scenes.RegisterScene(
      "Main",
      std::vector<engine::SceneLoadStep>{
          [shared](engine::Scene& scene) {
            engine::SceneObject* root = scene.CreateObject("UIRoot");
            auto* ui = root->AddBehaviour<UIManager>();
            // The layers are attached before the controller exists, because the Services
            // constructor looks up the arena camera through objLayer.
            ui->bgLayer = root->CreateChild("bgLayer");
            ui->objLayer = root->CreateChild("objLayer");
            ui->joySticCanvas = root->CreateChild("joySticCanvas");
            if (shared->sticks != nullptr) ui->AttachSticks(*shared->sticks);
            shared->uiManager = ui;
          },
          [shared](engine::Scene& scene) {
            // Moves the setup out, so this step has to come after the one that fills in uiManager.
            scene.CreateObject("GameControler")->AddBehaviour<GameControler>(std::move(*shared));
          },
      });
}
