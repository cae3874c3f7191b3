#include "battle_fixture.h"
#include "game/battle/move_system.h"

namespace {

class MoveSystemTest : public BattleFixture {
 protected:
  // A view-less mover heading up (+y) at `speed`.
  GameEntity* Mover(float speed, bool active = true) {
    GameEntity* e = entities->CreateEmptyEntity();
    e->ReplaceActive(active);
    e->AddPosition(engine::Vector2{0, 0});
    e->AddAngle(0.0f);
    e->AddSpeed(speed);
    return e;
  }
  // Runs the movement system once with the state set, returning how far `e` went.
  float StepOnce(GameEntity* e) {
    engine::Vector2 before = e->position()->value;
    move.Execute();
    return engine::Vector2::Distance(before, e->position()->value);
  }
  void SetState(GameState s) { controller->setGameState(s); }
  float dt() const { return engine::Time::Shared().deltaTime(); }

  void SetUp() override {
    BattleFixture::SetUp();
    system = std::make_unique<MoveSystem>(&Contexts::sharedInstance());
  }

  // Run by hand, apart from the game's own copy in the machine group.
  std::unique_ptr<MoveSystem> system;
  struct {
    MoveSystemTest* self;
    void Execute() { self->system->Execute(); }
  } move{this};
};

TEST_F(MoveSystemTest, SpeedBelowOneMovesAtFive) {
  SetState(GameState::PLAYING);
  struct Case {
    float speed;
    float add;
    float expected;  // units per second
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, 5.0f}, {0.5f, 0.0f, 5.0f}, {1.0f, 0.0f, 1.0f},
      {3.0f, 2.0f, 5.0f}, {-1.5f, 2.0f, 5.0f}, {6.0f, 0.0f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " + " << c.add);
    GameEntity* e = Mover(c.speed);
    if (c.add != 0.0f) e->AddSpeedTool(5.0f, 0.0f, c.add);
    EXPECT_NEAR(StepOnce(e), c.expected * dt(), 1e-5f);
    e->AddDestroyed(true);  // out of the next cases' way
  }
}

TEST_F(MoveSystemTest, HeadingFollowsTheAngleCounterClockwiseFromUp) {
  SetState(GameState::PLAYING);
  GameEntity* e = Mover(6.0f);
  e->ReplaceAngle(90.0f);
  move.Execute();
  EXPECT_NEAR(e->position()->value.x, -6.0f * dt(), 1e-5f);
  EXPECT_NEAR(e->position()->value.y, 0.0f, 1e-5f);
}

TEST_F(MoveSystemTest, InactiveAndStillStatesDoNotMove) {
  GameEntity* idle = Mover(6.0f, false);
  GameEntity* mover = Mover(6.0f);
  for (GameState s : {GameState::RESULT, GameState::HOME, GameState::READY_START}) {
    SCOPED_TRACE(GameStateName(s));
    controller->setGameState(s);
    EXPECT_EQ(StepOnce(mover), 0.0f);
  }
  AdLoaded(true, true);  // a reward offer keeps the state at OVER
  SetState(GameState::OVER);  // behind the offer things keep moving
  ASSERT_EQ(controller->gameState(), GameState::OVER);
  EXPECT_GT(StepOnce(mover), 0.0f);
  EXPECT_EQ(StepOnce(idle), 0.0f);
}

TEST_F(MoveSystemTest, CameraFollowsThePlayerThenIsNudgedEveryTwoSeconds) {
  GameEntity* player = entities->CreatePlayerEntity({3, 4});
  SetState(GameState::PLAYING);
  move.Execute();
  EXPECT_EQ(camera->cameraLookAtPosition, (engine::Vector2{3, 4}));
  EXPECT_EQ(camera->mainCamera().position(), (engine::Vector2{3, 4}));

  entities->CreateAIEntity({40, 0}, 1, 1);
  entities->DestroyEntity(player);
  camera->cameraLookAtPosition = {9, 9};  // moved by something else; Follow not yet called
  int frames = 0;
  while (camera->mainCamera().position() != engine::Vector2{9, 9} && frames < 1000) {
    move.Execute();
    ++frames;
  }
  EXPECT_NEAR(frames * dt(), 2.0f, 2 * dt());
  EXPECT_EQ(camera->cameraLookAtPosition, (engine::Vector2{9, 9}));  // kept its last value
}

}  // namespace
