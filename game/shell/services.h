#pragma once

#include <memory>

class ViewService;
class EntityService;
class GameConfig;
class Contexts;
class CameraService;
class GameControler;
class UIManager;
class GameEntity;
class SoundService;
class PoolService;
class ADService;
class GameCreateService;
namespace engine {
class Resources;
}

// The service container: one instance of each service, created once at start-up and never
// replaced. Reached as GameControler::GetInstance()->service or contexts.meta.services.
//
// The world services (views, entities, camera, pools, round creation) take their slots as the
// world layer of the game lands; until then those slots stay null and every caller checks.
class Services {
 public:
  // Creates the services in their fixed order, then loads the four data tables into `config`
  // (raising engine::Error when a table is missing or broken).
  Services(GameConfig* config, Contexts* contexts, GameControler* controller, UIManager* uiManager,
           engine::Resources& resources);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  ViewService* viewService = nullptr;
  EntityService* entityService = nullptr;
  GameConfig* config = nullptr;
  Contexts* contexts = nullptr;
  CameraService* cameraService = nullptr;
  GameControler* gameControler = nullptr;
  UIManager* uiManager = nullptr;
  GameEntity* mainEntity = nullptr;
  SoundService* soundService = nullptr;
  PoolService* poolService = nullptr;
  ADService* adService = nullptr;
  GameCreateService* createService = nullptr;

 private:
  std::unique_ptr<ViewService> view_;
  std::unique_ptr<EntityService> entity_;
  std::unique_ptr<CameraService> camera_;
  std::unique_ptr<SoundService> sound_;
  std::unique_ptr<PoolService> pool_;
  std::unique_ptr<ADService> ad_;
  std::unique_ptr<GameCreateService> create_;
};
