#include "game/shell/services.h"

#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/ads/ad_service.h"
#include "game/battle/entity_service.h"
#include "game/battle/weapon_logics.h"
#include "game/camera/camera_service.h"
#include "game/config/data_table_loader.h"
#include "game/config/game_config.h"
#include "game/presentation/pool_service.h"
#include "game/presentation/sound_service.h"
#include "game/presentation/view_service.h"
#include "game/profile/user_data.h"
#include "game/shell/game_controler.h"
#include "game/rounds/game_create_service.h"
#include "game/screens/round_screen.h"
#include "game/screens/ui_manager.h"

Services::Services(GameConfig* config_, Contexts* contexts_, GameControler* controller,
                   UIManager* uiManager_, engine::Resources& resources)
    : config(config_), contexts(contexts_), gameControler(controller), uiManager(uiManager_) {
  // Order of creation: views, entities, camera, sound, pools, ads, round creation.
  // Views are made in the scene manager that runs the root controller.
  engine::SceneManager* scenes = nullptr;
  if (controller != nullptr && controller->sceneObject() != nullptr) {
    scenes = &controller->sceneObject()->manager();
  }
  view_ = std::make_unique<ViewService>(config, resources, scenes);
  viewService = view_.get();
  entity_ = std::make_unique<EntityService>(contexts, config, this);
  entityService = entity_.get();
  camera_ = std::make_unique<CameraService>(contexts, config);
  cameraService = camera_.get();
  // The camera of the game's world is the arena camera.
  if (uiManager != nullptr && uiManager->objLayer != nullptr) {
    if (engine::World* world = engine::World::Of(*uiManager->objLayer)) {
      camera_->SetMainCamera(&world->camera());
    }
  }
  sound_ = std::make_unique<SoundService>(contexts, config);
  soundService = sound_.get();
  pool_ = std::make_unique<PoolService>(contexts, config);
  poolService = pool_.get();
  RegisterWeaponLogics();  // the shell, explosion, flash and track behaviours, by class name
  RegisterRoundScreens();  // the flying coins of the result screen
  ad_ = std::make_unique<ADService>(contexts, config);
  adService = ad_.get();
  create_ = std::make_unique<GameCreateService>(contexts, this, &resources);
  createService = create_.get();

  UserData& profile = UserData::GetInstance();
  LoadDataTables(*config, resources, profile.TaskUIDPool, profile.AchiveUIDPool);
}

Services::~Services() = default;
