#pragma once

#include <memory>

#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "game/battle/entity_service.h"
#include "game/presentation/view_controler.h"
#include "game/presentation/view_service.h"
#include "game/shell/services.h"
#include "game/shell/shell_fixture.h"

// A started game (shipped tables, real services and systems) with a World for the views and a
// round set up: the player drives tank 1 with shell 1, ten opponent records of tank 1 wait in the
// pool.
class ViewFixture : public ShellFixture {
 protected:
  void SetUp() override {
    engine::WorldOptions options;
    options.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, options);
    ShellFixture::SetUp();
    services = controller->service;
    views = services->viewService;
    entities = services->entityService;
    UserData& p = profile();
    p.playerData.ID = 1;
    p.playerData.BulletID = 1;
    p.NewPlay();
    p.InitGameData(10, 1, 1);  // every opponent drives tank 1, as the player does
  }

  void TearDown() override {
    // Objects go before the world: their path requesters belong to its path finder.
    engine::Scene& active = scenes.activeScene();
    for (std::size_t i = 0; i < active.rootCount(); ++i) active.root(i)->Destroy();
    scenes.FlushDestroyed();
    world.reset();
    ShellFixture::TearDown();
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }

  template <typename T = ViewControler>
  static T* ViewOf(GameEntity* e) {
    if (e == nullptr || !e->hasView()) return nullptr;
    return dynamic_cast<T*>(e->view()->instance);
  }
  static Contexts& contexts() { return Contexts::sharedInstance(); }
  static TempTankData& Record(GameEntity* tank) { return *tank->vehiclePlayingData()->value; }

  // Tanks whose first level (figures, view) has been applied.
  GameEntity* Player(engine::Vector2 pos = {}) {
    GameEntity* e = entities->CreatePlayerEntity(pos);
    RunFrames(1);
    return e;
  }
  GameEntity* Opponent(engine::Vector2 pos, int level = 1) {
    GameEntity* e = entities->CreateAIEntity(pos, level, 1);
    e->ReplaceActive(true);
    RunFrames(1);
    return e;
  }

  std::unique_ptr<engine::World> world;
  Services* services = nullptr;
  ViewService* views = nullptr;
  EntityService* entities = nullptr;
};
