/*
 * Checks what GameConditionSystem writes onto tanks: whether they are active, and which vehicle
 * and crate are nearest to them. The tests place entities, call Execute by hand and read the
 * components back, so a result depends on how many frames have run. Two rhythms matter: looks come
 * 0.4 s apart, and the player's nearest opponent is chosen again at two-second steps, so a change
 * made in between shows up later. SetUp builds a new system for each test, which restarts both
 * rhythms.
 */
#include <memory>

#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_matcher.h"
#include "engine/ecs/group.h"
#include "game/rounds/game_condition_system.h"
#include "game/shell/shell_fixture.h"

namespace {

class GameConditionTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    entities = controller->service->entityService;
    camera = controller->service->cameraService;
    profile().playerData.ID = 1;
    profile().playerData.BulletID = 1;
    profile().NewPlay();
    profile().InitGameData(10, 1, 6);
    camera->cameraLookAtPosition = {0, 0};
    perception = std::make_unique<GameConditionSystem>(&Contexts::sharedInstance());
  }
  GameEntity* Opponent(engine::Vector2 p) { return entities->CreateAIEntity(p, 1, 1); }
  GameEntity* ActivePlayer(engine::Vector2 p) {
    GameEntity* e = entities->CreatePlayerEntity(p);
    e->AddActive(true);
    return e;
  }
  // Runs the perception by hand for `seconds` of frames and one more (sums of 1/60 fall a
  // little short of whole seconds).
  void Run(float seconds) {
    // At 1/60 s a frame, 0.4 s gives 24 frames, and the extra one makes 25; the 0.5 rounds the
    // division to the nearest whole frame.
    int frames = static_cast<int>(seconds / engine::Time::Shared().deltaTime() + 0.5f) + 1;
    for (int i = 0; i < frames; ++i) perception->Execute();
  }

  EntityService* entities = nullptr;
  CameraService* camera = nullptr;
  std::unique_ptr<GameConditionSystem> perception;
};

TEST_F(GameConditionTest, TheFirstFrameLooksAtOnceThenEveryFourTenths) {
  GameEntity* nearCamera = Opponent({10, 0});
  perception->Execute();
  EXPECT_TRUE(nearCamera->active()->value);

  camera->cameraLookAtPosition = {500, 0};
  perception->Execute();
  EXPECT_TRUE(nearCamera->active()->value) << "the next look is 0.4 s later";
  Run(0.4f);
  EXPECT_FALSE(nearCamera->active()->value);
}

TEST_F(GameConditionTest, TheNearestOpponentHuntsThePlayerOthersTheirNeighbours) {
  GameEntity* player = ActivePlayer({0, 0});
  GameEntity* hunter = Opponent({300, 0});  // far away, but the player's nearest
  GameEntity* a = Opponent({5, 5});
  GameEntity* b = Opponent({8, 5});
  // Two seconds: the nearest opponent is known (a), then the looks follow.
  entities->playerNearestAI = hunter;
  Run(0.05f);
  EXPECT_TRUE(hunter->active()->value);
  EXPECT_EQ(hunter->nearestVehicle()->value, player);
  EXPECT_EQ(a->nearestVehicle()->value, b);
  EXPECT_EQ(b->nearestVehicle()->value, a);
  EXPECT_EQ(player->nearestVehicle()->value, a);

  // Tank b is 3 units from a and the player about 7.1, so a first pairs with b. Once the
  // two-second step makes a the player's nearest opponent, that role outranks distance and a turns
  // to the player.
  Run(2.0f);
  EXPECT_EQ(entities->playerNearestAI, a);
  EXPECT_EQ(a->nearestVehicle()->value, player);
  EXPECT_FALSE(hunter->active()->value) << "no longer the nearest, and far from the camera";
}

TEST_F(GameConditionTest, NearestCrateIsSetAndCleared) {
  GameEntity* player = ActivePlayer({0, 0});
  GameEntity* crate = entities->CreateBoxEntiy({3, 0});
  entities->CreateBoxEntiy({30, 0});
  perception->Execute();
  ASSERT_TRUE(player->hasNearestBox());
  EXPECT_EQ(player->nearestBox()->value, crate);
  EXPECT_FALSE(player->hasNearestVehicle()) << "nobody else is active";

  std::vector<GameEntity*> crates;
  Contexts::sharedInstance().game.GetGroup(GameMatcher::Box())->GetEntities(crates);
  // The loop walks a copied list, so changes to the group while crates are destroyed cannot
  // disturb it.
  for (GameEntity* e : crates) entities->DestroyEntity(e);
  Run(0.4f);
  EXPECT_FALSE(player->hasNearestBox());
}

TEST_F(GameConditionTest, APlayerGoneClearsTheNearestOpponentAtTheNextTwoSecondStep) {
  GameEntity* player = ActivePlayer({0, 0});
  GameEntity* ai = Opponent({40, 0});
  Run(2.0f);
  EXPECT_EQ(entities->playerNearestAI, ai);
  player->AddDestroyed(true);
  // With the extra frames, 121 + 91 = 212 frames is about 3.5 s, short of the second two-second
  // step; the next 31 frames cross it at 4 s.
  Run(1.5f);
  EXPECT_EQ(entities->playerNearestAI, ai);
  Run(0.5f);
  EXPECT_EQ(entities->playerNearestAI, nullptr);
  Run(0.4f);
  EXPECT_FALSE(ai->active()->value) << "far opponents go back to sleep";
}

}  // namespace
