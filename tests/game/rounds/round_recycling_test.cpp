// Rounds back to back give back what they borrowed: once a round has ended, every logic object
// (opponent nodes, track marks, shell, explosion and muzzle-flash logics) waits in its pool and
// every view object is either pooled or shown by a live entity (the crates a round leaves). An
// object kept by neither is made anew by a later round, so long play grows by it round after
// round. The rounds here end in the middle of the fight, as a round the player leaves does, so
// shells, explosions and flashes are still on the field when it is cleared.

#include <algorithm>
#include <string>

#include "game/presentation/pool_service.h"
#include "game/presentation/view_service.h"
#include "game/rounds/rounds_fixture.h"

namespace {

class RoundRecyclingTest : public RoundsFixture {
 protected:
  std::size_t PooledItems() {
    std::size_t n = 0;
    for (const auto& [name, pool] : services().poolService->pools) n += pool.size();
    for (const auto& [name, pool] : services().poolService->uiPools) n += pool.size();
    return n;
  }
  std::size_t PooledViews() {
    std::size_t n = 0;
    for (const auto& [name, pool] : services().viewService->pools) n += pool.size();
    return n;
  }
  // How a round is ended: by the result screen straight from play, or by the player leaving it
  // (the Escape path, as a lost network or the window going to the background also do).
  enum class End { Result, Leave };

  // Plays a round of `mode` for `seconds` of game time and ends it in the middle of the fight; a
  // round that does not get going, or borrows nothing, fails the test.
  void PlayAndEnd(GameMode mode, End end, double seconds) {
    StartRound(mode);
    ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
    std::size_t mostInUse = 0;
    RunUntil(
        [&] {
          mostInUse = std::max(mostInUse, services().poolService->createdCount() - PooledItems());
          return false;
        },
        seconds);
    EXPECT_GT(mostInUse, 0u) << "the round borrowed no logic object: the test shows nothing";
    if (end == End::Result) {
      controller->setGameState(GameState::RESULT);
    } else {
      controller->LeaveRound();
      EXPECT_EQ(controller->gameState(), GameState::HOME);
    }
    RunSeconds(0.5);
  }
};

TEST_F(RoundRecyclingTest, AfterEachRoundEveryObjectIsPooledOrShownByALiveEntity) {
  struct Round {
    GameMode mode;
    End end;
  };
  const Round rounds[] = {{GameMode::CLASSIC_MODE, End::Result},
                          {GameMode::CLASSIC_MODE, End::Leave},
                          {GameMode::CHAO_MODE, End::Result},
                          {GameMode::CHAO_MODE, End::Leave},
                          {GameMode::CLASSIC_MODE, End::Result}};
  int n = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE("round " + std::to_string(++n));
    PlayAndEnd(r.mode, r.end, 8.0);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Live(GameMatcher::AI()), 0);
    EXPECT_EQ(PooledItems(), services().poolService->createdCount())
        << "logic objects made but not back in their pools";
    EXPECT_EQ(PooledViews() + static_cast<std::size_t>(Count(GameMatcher::View())),
              services().viewService->createdCount())
        << "view objects made but neither pooled nor shown";
  }
}

}  // namespace
