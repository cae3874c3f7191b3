/*
 * Checks what happens to an entity marked as destroyed once a frame has run. It loses its
 * components and joins the entity service's free list, from which later creations are served.
 * Whatever it borrowed goes back too: an opponent's data record to the profile's pool, and a
 * track-mark logic to the object pool. The player's record belongs to the profile and must stay
 * out of that pool.
 */
#include "battle_fixture.h"
#include "game/battle/i_pot_logic.h"
#include "game/presentation/pool_service.h"

namespace {

class DestroySystemTest : public BattleFixture {};

TEST_F(DestroySystemTest, DestroyedEntitiesGoBackToTheFreeListEmpty) {
  GameEntity* crate = entities->CreateBoxEntiy({0, 0});
  GameEntity* shell = entities->CreateBulletEntity();
  shell->AddSpeed(3.0f);
  crate->AddDestroyed(true);
  shell->AddDestroyed(true);
  RunFrames(1);
  EXPECT_EQ(crate->componentCount(), 0);
  EXPECT_EQ(shell->componentCount(), 0);
  EXPECT_EQ(entities->_entityList, (std::vector<GameEntity*>{crate, shell}));
  // The next creations reuse them, oldest first, and the context makes no new entity.
  int live = Contexts::sharedInstance().game.count();
  EXPECT_EQ(entities->CreateBoxEntiy({1, 1}), crate);
  EXPECT_EQ(entities->CreateBulletEntity(), shell);
  EXPECT_EQ(Contexts::sharedInstance().game.count(), live);
}

TEST_F(DestroySystemTest, AnOpponentsRecordReturnsToThePoolButThePlayersDoesNot) {
  GameEntity* player = Player();
  size_t waiting = profile().aiDataList.size();
  GameEntity* ai = Opponent({4, 4});
  // Remembered before the destruction, because the component that leads to the record is gone
  // afterwards.
  TempTankData* record = &Record(ai);
  ASSERT_EQ(profile().aiDataList.size(), waiting - 1);

  ai->AddDestroyed(true);
  player->AddDestroyed(true);
  RunFrames(1);
  EXPECT_EQ(profile().aiDataList.size(), waiting);
  EXPECT_EQ(profile().aiDataList.back(), record);
  // If the player's own record got into the pool, a later opponent would be handed the same data
  // and both tanks would write to it.
  EXPECT_EQ(std::count(profile().aiDataList.begin(), profile().aiDataList.end(),
                       &profile().playerData),
            0);
  EXPECT_EQ(entities->player, nullptr);
  EXPECT_FALSE(player->hasVehiclePlayingData());
}

// An opponent's track-mark logic goes back to the pool with it, so rounds of opponents dying
// awake reuse the same few objects instead of making one per death.
TEST_F(DestroySystemTest, ATrackMarkLogicReturnsToThePoolWithItsTank) {
  PoolService& pool = *services->poolService;
  IPotLogic* logic = pool.Spawn<IPotLogic>("TrailLogic1");
  GameEntity* ai = Opponent({4, 4});
  ai->ReplaceTrail(AILogicState::EXECUTE, logic);
  // Counted while the logic is out with the tank, so its return shows as exactly one more.
  const std::size_t waiting = pool.PoolCount("TrailLogic1");
  ai->ReplaceDestroyed(true);
  RunFrames(1);
  EXPECT_FALSE(ai->hasTrail());
  EXPECT_EQ(pool.PoolCount("TrailLogic1"), waiting + 1);
  EXPECT_EQ(pool.Spawn<IPotLogic>("TrailLogic1"), logic);
}

TEST_F(DestroySystemTest, ManyRoundsOfCratesReuseTheSameEntities) {
  std::vector<GameEntity*> first;
  for (int i = 0; i < 30; ++i) first.push_back(entities->CreateBoxEntiy({float(i), 0}));
  int live = Contexts::sharedInstance().game.count();
  // Five rounds create 150 crates from the same 30 entities. That is also why the pointers in
  // first stay usable in each round.
  for (int round = 0; round < 5; ++round) {
    for (GameEntity* e : first) e->ReplaceDestroyed(true);
    RunFrames(1);
    for (int i = 0; i < 30; ++i) entities->CreateBoxEntiy({float(i), 1});
  }
  EXPECT_EQ(Contexts::sharedInstance().game.count(), live);
}

}  // namespace
