#pragma once

#include <string>
#include <vector>

#include "engine/ecs/group.h"
#include "engine/ecs/group_observer.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_components_lookup.h"
#include "game/entity/game_matcher.h"
#include "game/shell/services.h"
#include "game/shell/shell_fixture.h"

// A started game (shipped tables, real services and systems) with a round set up: the player
// drives tank 1 with shell 1, and ten opponent records wait in the pool.
class BattleFixture : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    services = controller->service;
    entities = services->entityService;
    camera = services->cameraService;
    UserData& p = profile();
    p.playerData.ID = 1;
    p.playerData.BulletID = 1;
    p.NewPlay();
    p.InitGameData(10, 1, 6);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }

  // A tank whose first level has been applied (figures from the tables).
  GameEntity* Player(engine::Vector2 pos = {}) {
    GameEntity* e = entities->CreatePlayerEntity(pos);
    RunFrames(1);
    return e;
  }
  GameEntity* Opponent(engine::Vector2 pos, int level = 1) {
    GameEntity* e = entities->CreateAIEntity(pos, level, 1);
    RunFrames(1);
    return e;
  }
  static TempTankData& Record(GameEntity* tank) { return *tank->vehiclePlayingData()->value; }

  Services* services = nullptr;
  EntityService* entities = nullptr;
  CameraService* camera = nullptr;
};

// Records the component indices added to one entity, in the order they were added.
class AddOrderRecorder : public engine::ecs::IGroupObserver {
 public:
  explicit AddOrderRecorder(GameContext& game) {
    for (int i = 0; i < GameComponentsLookup::TotalComponents; ++i) {
      engine::ecs::Group* g = game.GetGroup(GameMatcher::AllOf(std::vector<int>{i}));
      g->AddObserver(this);
      groups_.push_back(g);
    }
  }
  ~AddOrderRecorder() override {
    for (engine::ecs::Group* g : groups_) g->RemoveObserver(this);
  }
  void OnEntityAdded(engine::ecs::Group&, engine::ecs::Entity&, int index,
                     engine::ecs::IComponent*) override {
    names.push_back(GameComponentsLookup::componentNames()[static_cast<std::size_t>(index)]);
  }
  void OnEntityRemoved(engine::ecs::Group&, engine::ecs::Entity&, int,
                       engine::ecs::IComponent*) override {}
  void OnEntityUpdated(engine::ecs::Group&, engine::ecs::Entity&, int, engine::ecs::IComponent*,
                       engine::ecs::IComponent*) override {}

  std::vector<std::string> names;

 private:
  std::vector<engine::ecs::Group*> groups_;
};
