#include "engine/anim/tween_manager.h"
#include "engine/ecs/group.h"
#include "game/battle/entity_service.h"
#include "game/battle/logic_base.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_matcher.h"
#include "game/shell/services.h"
#include "shell_fixture.h"

namespace {

// The root controller's steps at the start of a life: the arena-centre look, the glide onto the
// player that starts play, and a revived life's power-ups.
class RoundStartTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    camera = controller->service->cameraService;
    entities = controller->service->entityService;
    profile().playerData.ID = 1;
    profile().playerData.BulletID = 1;
    profile().NewPlay();
  }
  // The player's tank with its figures and view (one frame of the systems).
  GameEntity* Player(engine::Vector2 at) {
    GameEntity* player = entities->CreatePlayerEntity(at);
    loop.RunFrame();
    return player;
  }
  // Power-up auras now in the world, by template name.
  int Auras(BufferType type) {
    const char* asset = LogicBase::BufferEffectLookOf(type).asset;
    int n = 0;
    for (engine::ecs::Entity* raw :
         *Contexts::sharedInstance().game.GetGroup(GameMatcher::TempAsset())) {
      auto* e = static_cast<GameEntity*>(raw);
      if (e->hasBoom() && e->tempAsset()->name == asset) ++n;
    }
    return n;
  }

  CameraService* camera = nullptr;
  EntityService* entities = nullptr;
};

TEST_F(RoundStartTest, ANewPlayLooksAtTheArenasCentre) {
  camera->setMapBounds(MapBounds{{-10, 0}, {30, 40}});
  controller->setGameState(GameState::NEWPLAY);
  EXPECT_EQ(camera->cameraLookAtPosition, (engine::Vector2{10, 20}));
  EXPECT_EQ(camera->mainCamera().position(), (engine::Vector2{10, 20}));
}

TEST_F(RoundStartTest, ReadyStartGlidesOntoThePlayerThenPlays) {
  GameEntity* player = Player({6, -8});
  camera->mainCamera().SetPosition({0, 0});
  controller->setGameState(GameState::READY_START);
  engine::TweenManager::Shared().Update(0.9f, 0.9f);
  EXPECT_EQ(controller->gameState(), GameState::READY_START);
  EXPECT_FALSE(player->hasActive());
  engine::TweenManager::Shared().Update(0.1f, 0.1f);
  EXPECT_EQ(controller->gameState(), GameState::PLAYING);
  EXPECT_EQ(camera->mainCamera().position(), (engine::Vector2{6, -8}));
  ASSERT_TRUE(player->hasActive());
  EXPECT_TRUE(player->active()->value);
  EXPECT_EQ(profile().state, PlayerState::PLAYING);
}

// Play entered again on a tank that is already active (a revive of a living tank, or the state
// set twice) keeps it active instead of ending the run with a framework error.
TEST_F(RoundStartTest, PlayingAgainOnAnActivePlayerKeepsItActive) {
  GameEntity* player = Player({0, 0});
  controller->setGameState(GameState::PLAYING);
  ASSERT_TRUE(player->hasActive());
  EXPECT_NO_THROW(controller->setGameState(GameState::PLAYING));
  EXPECT_TRUE(player->active()->value);
  EXPECT_EQ(profile().state, PlayerState::PLAYING);
}

TEST_F(RoundStartTest, OnlyARevivedLifeStartsWithTheTwoPowerUps) {
  struct Case {
    bool relife;
    int auras;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.relife ? "revived" : "first life");
    GameEntity* player = Player({0, 0});
    ASSERT_TRUE(player->hasView());
    profile().isRelife = c.relife;
    controller->setGameState(GameState::PLAYING);
    EXPECT_EQ(Auras(BufferType::MUTIWEAPON), c.auras);
    EXPECT_EQ(Auras(BufferType::SPEED), c.auras);
    EXPECT_EQ(player->hasMutiWeaponTool(), c.relife);
    EXPECT_EQ(player->hasSpeedTool(), c.relife);
    if (c.relife) {
      EXPECT_FLOAT_EQ(player->mutiWeaponTool()->delay, 10.0f);
      EXPECT_FLOAT_EQ(player->speedTool()->delay, 5.0f);
      EXPECT_FLOAT_EQ(player->speedTool()->addValue, 2.0f);
    }
    player->AddDestroyed(true);
    loop.RunFrame();
    for (engine::ecs::Entity* raw :
         *Contexts::sharedInstance().game.GetGroup(GameMatcher::Boom())) {
      static_cast<GameEntity*>(raw)->ReplaceDestroyed(true);
    }
    loop.RunFrame();
  }
}

}  // namespace
