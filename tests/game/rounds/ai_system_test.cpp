#include <gtest/gtest.h>

#include <vector>

#include "ai_fixture.h"
#include "game/battle/i_pot_logic.h"
#include "game/rounds/ai_runtime_system.h"
#include "game/rounds/ai_system.h"
#include "game/rounds/way_search_ai.h"

namespace {

float Dist(GameEntity* a, GameEntity* b) {
  return engine::Vector2::Distance(a->position()->value, b->position()->value);
}

// Perception, wake-up and travel together, through the frame loop: the opponent nearest to the
// player wakes wherever it is and drives at the player; one farther away, also beyond the
// camera's 20 units, sleeps without nodes and stands still.
TEST_F(AIFixture, ClosestOpponentHuntsThePlayerAndFarOnesSleep) {
  GameEntity* player = ShownPlayer({0, 0});
  GameEntity* hunter = ShownOpponent({0, 45});
  GameEntity* sleeper = ShownOpponent({-45, -45});

  PlayFrames(2);  // the first 0.4 s step runs at once: nobody is near the camera
  EXPECT_FALSE(hunter->active()->value);
  EXPECT_FALSE(hunter->hasAIBrainLogic());

  PlaySeconds(2.1f);  // the 2 s nearest-opponent search, then the next 0.4 s step
  ASSERT_EQ(entities->playerNearestAI, hunter);
  ASSERT_TRUE(hunter->active()->value);
  ASSERT_TRUE(hunter->hasAIBrainLogic());
  EXPECT_EQ(NodeName(hunter->aIBrainLogic()->logic), "ClassicWaySearchAI");
  EXPECT_EQ(hunter->aIBrainLogic()->state, AILogicState::EXECUTE);
  ASSERT_TRUE(hunter->hasNearestVehicle());
  EXPECT_EQ(hunter->nearestVehicle()->value, player);

  const float start = Dist(hunter, player);
  const engine::Vector2 sleeperAt = sleeper->position()->value;
  PlaySeconds(2.0f);
  auto* brain = dynamic_cast<WaySearchAI*>(hunter->aIBrainLogic()->logic);
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->_destination, player->position()->value);
  EXPECT_NE(brain->_path, nullptr);
  EXPECT_LT(Dist(hunter, player), start - 3.0f);
  EXPECT_FALSE(sleeper->active()->value);
  EXPECT_FALSE(sleeper->hasAIBrainLogic());
  EXPECT_FALSE(sleeper->hasAIAttackLogic());
  EXPECT_FALSE(sleeper->hasTrail());
  EXPECT_EQ(sleeper->position()->value, sleeperAt);
}

// Once the player's tank is gone the nearest opponent is forgotten, and the next 0.4 s step puts
// it to sleep (it is still beyond the camera's reach), releasing its nodes.
TEST_F(AIFixture, PlayerLossPutsTheFarHunterToSleep) {
  GameEntity* player = ShownPlayer({0, 0});
  GameEntity* hunter = ShownOpponent({0, 48});
  PlaySeconds(2.1f);
  ASSERT_TRUE(hunter->active()->value);
  PoolService& pool = *services->poolService;
  const std::size_t brainsWaiting = pool.PoolCount("ClassicWaySearchAI");
  const std::size_t attacksWaiting = pool.PoolCount("ClassicAttackAI");

  player->AddDestroyed(true);
  PlayFrames(1);
  EXPECT_EQ(entities->player, nullptr);
  PlaySeconds(2.0f);
  EXPECT_EQ(entities->playerNearestAI, nullptr);
  ASSERT_GT(engine::Vector2::Distance(hunter->position()->value, camera->cameraLookAtPosition),
            20.0f);
  EXPECT_FALSE(hunter->active()->value);
  EXPECT_FALSE(hunter->hasAIBrainLogic());
  EXPECT_FALSE(hunter->hasAIAttackLogic());
  EXPECT_EQ(pool.PoolCount("ClassicWaySearchAI"), brainsWaiting + 1);
  EXPECT_EQ(pool.PoolCount("ClassicAttackAI"), attacksWaiting + 1);
}

// Waking gives the mode's nodes in state INIT and track marks; sleeping takes all of them back.
TEST_F(AIFixture, WakeGivesTheModesNodesAndSleepTakesThemBack) {
  struct Case {
    GameMode mode;
    const char* brain;   // "" for none
    const char* attack;  // "" for none
  };
  const std::vector<Case> cases = {
      {GameMode::CLASSIC_MODE, "ClassicWaySearchAI", "ClassicAttackAI"},
      {GameMode::CHAO_MODE, "ChaosWaySearchAI", "ClassicAttackAI"},
      {GameMode::TEAM_3V3_MODE, "", ""},
  };
  AISystem system(&Contexts::sharedInstance(), services);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brain);
    profile().mode = c.mode;
    GameEntity* e = ShownOpponent({40, 40});
    e->ReplaceActive(true);
    system.Execute();
    EXPECT_EQ(e->hasAIBrainLogic() ? NodeName(e->aIBrainLogic()->logic) : "", c.brain);
    EXPECT_EQ(e->hasAIAttackLogic() ? NodeName(e->aIAttackLogic()->logic) : "", c.attack);
    if (e->hasAIBrainLogic()) {
      EXPECT_EQ(e->aIBrainLogic()->state, AILogicState::INIT);
    }
    if (e->hasAIAttackLogic()) {
      EXPECT_EQ(e->aIAttackLogic()->state, AILogicState::INIT);
    }
    ASSERT_TRUE(e->hasTrail());
    EXPECT_EQ(e->trail()->state, AILogicState::INIT);
    EXPECT_EQ(PoolService::ClassNameOf(*e->trail()->logic), "TrailLogic1");

    e->ReplaceActive(false);
    system.Execute();
    EXPECT_FALSE(e->hasAIBrainLogic());
    EXPECT_FALSE(e->hasAIAttackLogic());
    EXPECT_FALSE(e->hasTrail());
    if (*c.brain != '\0') {
      EXPECT_EQ(services->poolService->PoolCount(c.brain), 1u);
    }
    e->AddDestroyed(true);
    RunFrames(1);
  }
}

// Something other than an opponent going active (the player's tank) gets no nodes.
TEST_F(AIFixture, OnlyOpponentsGetNodes) {
  AISystem system(&Contexts::sharedInstance(), services);
  GameEntity* player = ShownPlayer({0, 0});
  system.Execute();
  EXPECT_FALSE(player->hasAIBrainLogic());
  EXPECT_FALSE(player->hasAIAttackLogic());
}

// A node that writes down which step ran.
class RecordingNode : public IAINode {
 public:
  void Init(Contexts*, GameEntity*) override { steps.push_back("Init"); }
  bool Execute(Contexts*, GameEntity*, float d) override {
    steps.push_back("Execute");
    lastDelta = d;
    return false;
  }
  void Break(Contexts*, GameEntity*) override { steps.push_back("Break"); }
  void Over(Contexts*, GameEntity*) override { steps.push_back("Over"); }
  std::vector<std::string> steps;
  float lastDelta = 0.0f;
};

class RecordingTrail : public IPotLogic {
 public:
  void start(Contexts*, GameEntity*) override { steps.push_back("start"); }
  bool update(Contexts*, GameEntity*, float) override {
    steps.push_back("update");
    return true;
  }
  bool over(Contexts*, GameEntity*) override {
    steps.push_back("over");
    return true;
  }
  std::vector<std::string> steps;
};

// The runner calls the step of each holder's state, for brains, attack nodes and track marks
// alike (BRAKE: Break for nodes, nothing for track marks), and nothing outside PLAYING.
TEST_F(AIFixture, RunnerCallsTheStepOfEachState) {
  AIRuntimeSystem runner(&Contexts::sharedInstance());
  GameEntity* e = entities->CreateEmptyEntity();
  e->setIsVehicle(true);
  e->AddView(nullptr);
  RecordingNode brain, attack;
  RecordingTrail trail;
  e->AddAIBrainLogic(AILogicState::INIT, &brain);
  e->AddAIAttackLogic(AILogicState::INIT, &attack);
  e->AddTrail(AILogicState::INIT, &trail);
  const std::vector<AILogicState> states = {AILogicState::INIT, AILogicState::EXECUTE,
                                            AILogicState::BRAKE, AILogicState::OVER};
  for (AILogicState s : states) {
    e->aIBrainLogic()->state = s;
    e->aIAttackLogic()->state = s;
    e->trail()->state = s;
    runner.Execute();
  }
  const std::vector<std::string> nodeSteps = {"Init", "Execute", "Break", "Over"};
  EXPECT_EQ(brain.steps, nodeSteps);
  EXPECT_EQ(attack.steps, nodeSteps);
  EXPECT_EQ(trail.steps, (std::vector<std::string>{"start", "update", "over"}));
  EXPECT_FLOAT_EQ(brain.lastDelta, engine::Time::Shared().deltaTime());

  for (PlayerState s : {PlayerState::BORN_ING, PlayerState::DEAD, PlayerState::IDLE}) {
    profile().state = s;
    runner.Execute();
  }
  EXPECT_EQ(brain.steps.size(), 4u);
  e->RemoveAIBrainLogic();
  e->RemoveAIAttackLogic();
  e->RemoveTrail();
}

// A destroyed entity ends a pass: the ones behind it in the group run in a later frame.
TEST_F(AIFixture, ADestroyedEntityEndsThePass) {
  AIRuntimeSystem runner(&Contexts::sharedInstance());
  RecordingNode first, behind;
  GameEntity* a = entities->CreateEmptyEntity();
  GameEntity* b = entities->CreateEmptyEntity();
  a->AddAIBrainLogic(AILogicState::EXECUTE, &first);
  b->AddAIBrainLogic(AILogicState::EXECUTE, &behind);
  a->AddDestroyed(true);
  runner.Execute();
  EXPECT_TRUE(first.steps.empty());
  EXPECT_TRUE(behind.steps.empty());
  a->RemoveDestroyed();
  runner.Execute();
  EXPECT_EQ(behind.steps, std::vector<std::string>{"Execute"});
  a->RemoveAIBrainLogic();
  b->RemoveAIBrainLogic();
}

}  // namespace
