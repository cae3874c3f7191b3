#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/walkable_grid.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"
#include "game/battle/battle_fixture.h"
#include "game/entity/game_listeners.h"
#include "game/presentation/path_seeker.h"
#include "game/presentation/pool_service.h"
#include "game/presentation/view_controler.h"
#include "game/profile/user_data.h"
#include "game/rounds/i_ai_node.h"

// A stand-in tank view: it carries the path requester an opponent's view carries, and moves its
// tank where the movement system asks (no physics, so no walls; the grid below knows them).
class TestTankView : public ViewControler, public IMoveToPositionListener {
 public:
  void Link(GameEntity* entity) override {
    ViewControler::Link(entity);
    entity->AddMoveToPositionListener(this);
  }
  void UnLink() override {
    if (_gameEntity != nullptr && _gameEntity->hasMoveToPositionListener())
      _gameEntity->RemoveMoveToPositionListener(this, true);
    ViewControler::UnLink();
  }
  void OnMoveToPosition(GameEntity* entity, engine::Vector2 value, float) override {
    entity->ReplacePosition(value);
    sceneObject()->SetPosition(value);
  }
};

// A battle on a 100 x 100 open grid centred on the origin (the camera's map bounds match it), with
// the round being played. Tanks are made by the entity factory and shown by TestTankView.
class AIFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::WorldOptions options;
    options.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, options);
    grid = engine::WalkableGrid({-50, -50}, 1.0f, 100, 100);
    world->paths().SetGrid(grid);
    camera->setMapBounds({{-50, -50}, {50, 50}});
    profile().state = PlayerState::PLAYING;
  }
  void TearDown() override {
    // Requesters must go before the path finder of the world.
    for (PathSeeker* seeker : seekers) seeker->RemoveRequester();
    world.reset();
    BattleFixture::TearDown();
  }

  // Blocks the grid nodes of the rectangle [min, max) (whole units).
  void Wall(engine::Vector2 min, engine::Vector2 max) {
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
      for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x)
        grid.SetWalkable(x + 50, y + 50, false);
    world->paths().SetGrid(grid);
  }

  // Gives `e` a stand-in view instead of the one its template would get.
  GameEntity* Show(GameEntity* e) {
    if (e->hasTempAsset()) e->RemoveTempAsset();
    engine::SceneObject* object = scenes.CreateObject("tank_view");
    seekers.push_back(object->AddBehaviour<PathSeeker>());
    seekers.back()->AddRequester();
    auto* view = object->AddBehaviour<TestTankView>();
    object->SetPosition(e->position()->value);
    view->Link(e);
    e->AddView(view);
    return e;
  }
  GameEntity* ShownPlayer(engine::Vector2 pos) {
    GameEntity* e = Show(entities->CreatePlayerEntity(pos));
    RunFrames(1);
    controller->setGameState(GameState::PLAYING);  // the player's tank goes active
    return e;
  }
  GameEntity* ShownOpponent(engine::Vector2 pos) {
    GameEntity* e = Show(entities->CreateAIEntity(pos, 1, 1));
    RunFrames(1);
    return e;
  }
  // Runs frames while the round is played.
  void PlayFrames(int n) {
    for (int i = 0; i < n; ++i) {
      profile().state = PlayerState::PLAYING;
      loop.RunFrame();
    }
  }
  void PlaySeconds(float seconds) { PlayFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  static std::string NodeName(const IAINode* node) {
    return node == nullptr ? "" : PoolService::ClassNameOf(*node);
  }

  std::unique_ptr<engine::World> world;
  engine::WalkableGrid grid;
  std::vector<PathSeeker*> seekers;
};
