#include <gtest/gtest.h>

#include <vector>

#include "ai_fixture.h"
#include "game/battle/exp_award.h"
#include "game/rounds/classic_attack_ai.h"

namespace {

class AttackTest : public AIFixture {
 protected:
  // Runs the node for `seconds` in steps of `dt`, counting the shots it asked for (each request
  // is cleared at once, as a finished firing cycle would be).
  int Shots(ClassicAttackAI& node, GameEntity* e, float seconds, float dt = 1.0f / 60.0f) {
    int shots = 0;
    const int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) {
      node.Execute(&Contexts::sharedInstance(), e, dt);
      if (e->hasFire()) {
        ++shots;
        e->RemoveFire();
      }
    }
    return shots;
  }
};

// Every aiBrainInterval the node aims at its nearest tank in range (AtkRange + 4) and fires; with
// nothing in range it holds fire.
TEST_F(AttackTest, FiresAtTheIntervalOnlyWithATargetInRange) {
  GameEntity* e = ShownOpponent({30, 30});
  const float range = Record(e).AtkRange + 4.0f;
  GameEntity* target = ShownOpponent({30 + range - 0.5f, 30});
  ClassicAttackAI node;
  e->AddAIAttackLogic(AILogicState::INIT, &node);
  node.Init(&Contexts::sharedInstance(), e);
  EXPECT_EQ(e->aIAttackLogic()->state, AILogicState::EXECUTE);
  profile().aiBrainInterval = 1.0f;

  e->ReplaceNearestVehicle(target);
  EXPECT_EQ(Shots(node, e, 3.05f), 3);
  target->ReplacePosition(engine::Vector2{30 + range + 1.0f, 30});
  EXPECT_EQ(Shots(node, e, 3.0f), 0);
  // A crate in range stands in for a missing tank.
  e->RemoveNearestVehicle();
  GameEntity* crate = entities->CreateEmptyEntity();
  crate->AddPosition(engine::Vector2{30, 32});
  e->ReplaceNearestBox(crate);
  EXPECT_EQ(Shots(node, e, 2.05f), 2);
  e->RemoveAIAttackLogic();
}

// Each of the player's kills takes 0.02 s off the opponents' interval, down to 0.1 s; the attack
// node fires at the shorter interval.
TEST_F(AttackTest, PlayerKillsShortenTheInterval) {
  GameEntity* player = ShownPlayer({0, 0});
  profile().aiBrainInterval = 1.0f;
  struct Case {
    int kills;  // in total so far
    float interval;
  };
  int done = 0;
  for (const Case& c : std::vector<Case>{{1, 0.98f}, {10, 0.8f}, {45, 0.1f}, {60, 0.1f}}) {
    for (; done < c.kills; ++done) AddExpAndScore(player, 0, 0, true);
    EXPECT_NEAR(profile().aiBrainInterval, c.interval, 1e-4f) << c.kills;
  }
  // An opponent's kill changes nothing.
  GameEntity* e = ShownOpponent({30, 30});
  AddExpAndScore(e, 0, 0, true);
  EXPECT_NEAR(profile().aiBrainInterval, 0.1f, 1e-4f);

  GameEntity* target = ShownOpponent({31, 30});
  ClassicAttackAI node;
  e->AddAIAttackLogic(AILogicState::INIT, &node);
  node.Init(&Contexts::sharedInstance(), e);
  e->ReplaceNearestVehicle(target);
  const int shots = Shots(node, e, 1.0f, 0.01f);  // summed steps of 0.01 s may land just short
  EXPECT_GE(shots, 9);
  EXPECT_LE(shots, 10);
  e->RemoveAIAttackLogic();
}

}  // namespace
