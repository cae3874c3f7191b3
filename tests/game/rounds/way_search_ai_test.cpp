#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/nav/path.h"
#include "engine/nav/path_requester.h"
#include "game/rounds/chaos_way_search_ai.h"
#include "game/rounds/classic_way_search_ai.h"

namespace {

class WaySearchTest : public AIFixture {
 protected:
  // An opponent far from the camera, holding a fresh brain of `name` that has run its Init.
  WaySearchAI* Brain(GameEntity* e, const char* name = "ClassicWaySearchAI") {
    auto* node = services->poolService->Spawn<WaySearchAI>(name);
    e->AddAIBrainLogic(AILogicState::INIT, node);
    node->Init(&Contexts::sharedInstance(), e);
    return node;
  }
  // One brain step of `dt` seconds, then the path answers of the step are delivered.
  void Think(WaySearchAI* node, GameEntity* e, float dt = 0.4f) {
    node->Execute(&Contexts::sharedInstance(), e, dt);
    world->paths().DeliverCompleted();
  }
  // A plain entity standing at `pos` that the player's code treats as the player's tank.
  GameEntity* StandIn(engine::Vector2 pos) {
    GameEntity* p = entities->CreateEmptyEntity();
    p->AddPosition(pos);
    entities->player = p;
    return p;
  }
};

// Across a wall: the hunter drives the path around it (never through it) and reaches the player.
TEST_F(WaySearchTest, PathFollowingReachesThePlayerAroundAWall) {
  engine::Random::Shared().Seed(7);
  Wall({-15, 8}, {15, 10});
  GameEntity* player = ShownPlayer({0, 0});
  GameEntity* hunter = ShownOpponent({0, 18});
  float closest = 1e9f;
  bool throughWall = false;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    PlayFrames(1);
    const engine::Vector2 p = hunter->position()->value;
    if (std::abs(p.x) < 14.0f && p.y > 8.2f && p.y < 9.8f) throughWall = true;
    if (entities->playerNearestAI == hunter)
      closest = std::min(closest, engine::Vector2::Distance(p, player->position()->value));
  }
  EXPECT_FALSE(throughWall);
  EXPECT_LT(closest, 2.5f);
}

// The player's nearest opponent re-plans toward where the player is now, at the next 0.4 s tick,
// with either arena's brain.
TEST_F(WaySearchTest, HunterReplansTowardThePlayersCurrentPosition) {
  for (const char* name : {"ClassicWaySearchAI", "ChaosWaySearchAI"}) {
    SCOPED_TRACE(name);
    GameEntity* e = ShownOpponent({30, 30});
    GameEntity* player = StandIn({0, 0});
    entities->playerNearestAI = e;
    WaySearchAI* node = Brain(e, name);
    Think(node, e);
    EXPECT_EQ(node->_destination, (engine::Vector2{0, 0}));
    ASSERT_NE(node->_path, nullptr);
    EXPECT_EQ(node->_path->Waypoints().back(), (engine::Vector2{0, 0}));

    player->ReplacePosition(engine::Vector2{-20, 10});
    Think(node, e, 0.2f);  // not yet a think tick
    EXPECT_EQ(node->_destination, (engine::Vector2{0, 0}));
    Think(node, e, 0.2f);
    EXPECT_EQ(node->_destination, (engine::Vector2{-20, 10}));
    EXPECT_EQ(node->_path->Waypoints().back(), (engine::Vector2{-20, 10}));
    EXPECT_EQ(node->_currentWaypoint, 0);
    node->Over(&Contexts::sharedInstance(), e);
  }
}

// Requested speed over the path's last 2 units: MoveSpeed x sqrt(d / 2), cut to 0 below d = 0.02.
TEST_F(WaySearchTest, SpeedFallsOverTheLastTwoUnits) {
  GameEntity* e = ShownOpponent({30, 30});
  StandIn({30, 40});
  entities->playerNearestAI = e;
  WaySearchAI* node = Brain(e);
  Think(node, e);
  ASSERT_NE(node->_path, nullptr);
  ASSERT_EQ(node->_path->Waypoints().size(), 2u);        // open ground: start and end
  node->Execute(&Contexts::sharedInstance(), e, 0.01f);  // at the start: on to the end point
  EXPECT_EQ(node->_currentWaypoint, 1);
  const float moveSpeed = Record(e).MoveSpeed;
  ASSERT_GT(moveSpeed, 1.0f);
  struct Case {
    float d;  // distance before the end point
    float factor;
  };
  const std::vector<Case> cases = {
      {5.0f, 1.0f}, {2.0f, 1.0f}, {1.0f, std::sqrt(0.5f)}, {0.5f, 0.5f}, {0.015f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    e->ReplacePosition(engine::Vector2{30, 40 - c.d});
    node->Execute(&Contexts::sharedInstance(), e, 0.01f);
    ASSERT_TRUE(e->hasSpeed());
    EXPECT_NEAR(e->speed()->value, moveSpeed * c.factor, 1e-4f);
    EXPECT_EQ(node->_dir, (engine::Vector2{0, 1}));
  }
}

// A failed answer keeps the path in use; a null one is refused with the game's message; either
// answer lets the brain ask again.
TEST_F(WaySearchTest, FailedPathKeepsThePreviousOne) {
  GameEntity* e = ShownOpponent({30, 30});
  GameEntity* player = StandIn({30, 40});
  entities->playerNearestAI = e;
  WaySearchAI* node = Brain(e);
  Think(node, e);
  engine::Path* first = node->_path;
  ASSERT_NE(first, nullptr);

  Wall({-40, -40}, {-30, -39});  // a closed ring around (-35, -35)
  Wall({-40, -31}, {-30, -30});
  Wall({-40, -39}, {-39, -31});
  Wall({-31, -39}, {-30, -31});
  player->ReplacePosition(engine::Vector2{-35, -35});
  Think(node, e);
  EXPECT_EQ(node->_destination, (engine::Vector2{-35, -35}));
  EXPECT_EQ(node->_path, first);
  EXPECT_TRUE(node->_canSearchAgain);
  EXPECT_EQ(first->ClaimCount(), 1u);

  node->_canSearchAgain = false;
  try {
    node->OnPathComplete(nullptr);
    FAIL() << "a null path was taken";
  } catch (const engine::Error& error) {
    EXPECT_STREQ(error.what(), "This function only handles ABPaths, do not use special path types");
  }
}

// No new request while one is outstanding, none for a destination within 2 units.
TEST_F(WaySearchTest, AsksOnlyWhenAnsweredAndFarEnough) {
  GameEntity* e = ShownOpponent({30, 30});
  GameEntity* player = StandIn({30, 31.5f});
  entities->playerNearestAI = e;
  WaySearchAI* node = Brain(e);
  Think(node, e);
  EXPECT_TRUE(node->_canSearchAgain);
  EXPECT_EQ(node->_path, nullptr);  // 1.5 units away: nothing asked
  player->ReplacePosition(engine::Vector2{30, 20});
  node->Execute(&Contexts::sharedInstance(), e, 0.4f);
  EXPECT_FALSE(node->_canSearchAgain);
  player->ReplacePosition(engine::Vector2{20, 20});
  node->Execute(&Contexts::sharedInstance(), e, 0.4f);  // still waiting: the old request stands
  world->paths().DeliverCompleted();
  EXPECT_EQ(node->_destination, (engine::Vector2{30, 20}));
  EXPECT_NE(node->_path, nullptr);
}

// Away from the player, the classic brain heads for a power-up box within 100 units; the chaos
// brain ignores it and picks random points of the arena.
TEST_F(WaySearchTest, ClassicBrainGoesForPowerUpsAndChaosBrainRoams) {
  GameEntity* box = entities->CreateEmptyEntity();
  box->AddBufferBox(BufferType::SPEED);
  box->AddPosition(engine::Vector2{-30, 30});
  GameEntity* classic = ShownOpponent({30, 30});
  WaySearchAI* classicNode = Brain(classic);
  Think(classicNode, classic);
  EXPECT_EQ(classicNode->_destination, (engine::Vector2{-30, 30}));

  GameEntity* chaos = ShownOpponent({30, -30});
  WaySearchAI* chaosNode = Brain(chaos, "ChaosWaySearchAI");
  for (int i = 0; i < 5; ++i) {
    chaosNode->_canSearchAgain = true;
    Think(chaosNode, chaos);
    const engine::Vector2 d = chaosNode->_destination;
    EXPECT_NE(d, (engine::Vector2{-30, 30}));
    EXPECT_TRUE(d.x >= -50 && d.x <= 50 && d.y >= -50 && d.y <= 50) << d.x << ", " << d.y;
  }
}

// Waking re-levels the opponent from the player's record: level 1 tanks while the player has
// fewer than 3 kills, the player's own tank level and level afterwards.
TEST_F(WaySearchTest, WakingMatchesTheOpponentToThePlayer) {
  GameEntity* player = ShownPlayer({0, 0});
  TempTankData& mine = Record(player);
  mine.Level = 4;
  mine.TankLevel = 6;
  struct Case {
    int kills;
    int tankLevel;
    int level;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 1}, {2, 1, 1}, {3, 6, 4}, {9, 6, 4}}) {
    SCOPED_TRACE(c.kills);
    mine.Kill = c.kills;
    GameEntity* e = ShownOpponent({40, -40});
    Record(e).TankLevel = 9;
    Brain(e);
    EXPECT_EQ(Record(e).TankLevel, c.tankLevel);
    ASSERT_TRUE(e->hasLevelUp());
    EXPECT_EQ(e->levelUp()->value, c.level);
    EXPECT_EQ(e->aIBrainLogic()->state, AILogicState::EXECUTE);
    e->aIBrainLogic()->logic->Over(&Contexts::sharedInstance(), e);
    e->AddDestroyed(true);
    RunFrames(1);
  }
}

// The turret follows the travel direction unless a shot is being prepared.
TEST_F(WaySearchTest, TurretFollowsTravelUnlessFiring) {
  GameEntity* e = ShownOpponent({30, 30});
  StandIn({40, 30});  // to the right: heading -90
  entities->playerNearestAI = e;
  WaySearchAI* node = Brain(e);
  Think(node, e);
  e->ReplaceBoneAngle(0.0f);
  e->AddFire(AttackState::START, 1.0f);
  node->Execute(&Contexts::sharedInstance(), e, 0.1f);
  EXPECT_EQ(e->boneAngle()->value, 0.0f);
  e->RemoveFire();
  node->Execute(&Contexts::sharedInstance(), e, 0.1f);
  EXPECT_LT(e->boneAngle()->value, 0.0f);
}

// A destroyed tank moves its brain to OVER; Over cancels the outstanding request, releases the
// path and hands the node back to the pool, and a late answer reaches nobody.
TEST_F(WaySearchTest, OverReleasesEverything) {
  GameEntity* e = ShownOpponent({30, 30});
  GameEntity* player = StandIn({30, 40});
  entities->playerNearestAI = e;
  WaySearchAI* node = Brain(e);
  Think(node, e);
  engine::Path* path = node->_path;
  ASSERT_NE(path, nullptr);
  player->ReplacePosition(engine::Vector2{0, 0});
  node->Execute(&Contexts::sharedInstance(), e, 0.4f);  // a request now outstanding
  ASSERT_FALSE(node->_canSearchAgain);

  e->AddDestroyed(true);
  node->Execute(&Contexts::sharedInstance(), e, 0.01f);
  EXPECT_EQ(e->aIBrainLogic()->state, AILogicState::OVER);
  const std::size_t waiting = services->poolService->PoolCount("ClassicWaySearchAI");
  node->Over(&Contexts::sharedInstance(), e);
  world->paths().DeliverCompleted();
  EXPECT_FALSE(e->hasAIBrainLogic());
  EXPECT_EQ(node->_path, nullptr);  // the outstanding answer never arrived
  EXPECT_EQ(path->ClaimCount(), 0u);
  EXPECT_EQ(services->poolService->PoolCount("ClassicWaySearchAI"), waiting + 1);
}

}  // namespace
