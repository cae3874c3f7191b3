#pragma once

// The whole game, headless, with the sandbox fight set up: splash, main scene, services and
// systems, the classic arena with the player's tank, opponents, crates and power-up boxes, the
// stick script driving. One rig per program (the game's singletons allow one running game).

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/sandbox_fight.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/frame_loop.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/render/renderer.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_root.h"
#include "engine/world/world.h"
#include "engine/ecs/group.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"
#include "game/shell/game_scenes.h"

struct BattleRig {
  // A fresh, empty data folder for the profile.
  static std::filesystem::path FreshDir() {
    std::filesystem::path d = std::filesystem::temp_directory_path() / "tankarena-bench-battle";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }

  explicit BattleRig(SandboxFightOptions fo)
      : dir(FreshDir()), preferences(dir / "prefs.json") {
    engine::Preferences::InstallShared(&preferences);
    engine::Resources::InstallShared(&resources);
    engine::Audio::InstallShared(&audio);
    engine::Time::InstallShared(&time);
    engine::FrameLoop::InstallShared(&loop);
    routines.Attach(loop);
    engine::RoutineScheduler::InstallShared(&routines);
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

    fo.scripted = true;
    fight = std::make_unique<SandboxFight>(fo, &sticks, log, log);
    loop.Add(engine::FrameStage::EndOfFrame, [this] { fight->Tick(); });
    GameControler::Setup setup;
    setup.sticks = &sticks;
    setup.resources = &resources;
    setup.preferences = &preferences;
    setup.onStateEntered = [this](GameState s) { fight->OnStateEntered(s); };
    RegisterGameScenes(scenes, std::move(setup));
    scenes.LoadScene("Splash");
    for (int i = 0; i < 3000 && !fight->playing(); ++i) loop.RunFrame();
  }

  // Keeps the fight going between measured frames: the player's tank keeps its health, the
  // round clock does not run out, and destroyed opponents are replaced (as an arena would
  // replace them) so that `opponents` tanks fight.
  void KeepFighting(int opponents, int crates = 30) {
    UserData& profile = UserData::GetInstance();
    profile.roundPlayTime = 180.0f;
    profile.playerData.Hp = std::max(profile.playerData.Hp, profile.playerData.MaxHp);
    GameControler* controller = GameControler::GetInstance();
    if (controller == nullptr || controller->service == nullptr) return;
    EntityService& entities = *controller->service->entityService;
    engine::ecs::Group* ais = Contexts::sharedInstance().game.GetGroup(GameMatcher::AI());
    engine::Vector2 at = entities.player != nullptr && entities.player->hasPosition()
                             ? entities.player->position()->value
                             : engine::Vector2{};
    int tries = 0;
    while (ais->count() < opponents && !profile.aiDataList.empty() && tries++ < opponents) {
      engine::Vector2 p = controller->service->cameraService->Getposition();
      if (engine::Vector2::Distance(p, at) < 12.0f) continue;
      entities.CreateAIEntity(p, 1, 1);
    }
    engine::ecs::Group* boxes = Contexts::sharedInstance().game.GetGroup(GameMatcher::Box());
    while (boxes->count() < crates) {
      entities.CreateBoxEntiy(controller->service->cameraService->Getposition());
    }
  }

  // Draws the world (and the screens' layer is not drawn: the world's own picture) or not.
  void SetDrawing(bool draw) { world->SetRenderer(draw ? renderer.get() : nullptr); }

  std::filesystem::path dir;
  engine::Preferences preferences;
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  engine::Audio audio{std::make_unique<engine::SilentAudioBackend>(), &resources};
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::UIRoot ui{1280, 720};
  engine::JoystickKit sticks;
  engine::SceneManager scenes{routines};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Renderer> renderer;
  std::ostringstream log;
  std::unique_ptr<SandboxFight> fight;
};
