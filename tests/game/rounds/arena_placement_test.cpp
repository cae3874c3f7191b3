// The arenas at work in whole rounds: filling the field, where opponents appear, records that
// come back, revives, and the chaos arena's lives, bee boxes and supply planes.

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ecs/group_observer.h"
#include "engine/physics/physics_world.h"
#include "game/camera/camera_service.h"
#include "game/rounds/chao_map_logic.h"
#include "game/rounds/classic_map_logic.h"
#include "game/rounds/rounds_fixture.h"

namespace {

// Watches the opponents joining the field: where each was placed and where the player was then.
class Arrivals : public engine::ecs::IGroupObserver {
 public:
  // A snapshot taken at the moment of joining. The two positions are copies, so later driving does
  // not change them, and `playerPlaced` tells a player standing at the origin from no player at
  // all, since both leave `player` at zero.
  struct Arrival {
    GameEntity* entity;
    TempTankData* record;
    engine::Vector2 at;
    engine::Vector2 player;
    bool playerPlaced;
  };
  // Holds the service rather than a player pointer, because the player's tank may not exist yet
  // when the observer is made and can be replaced during a round.
  explicit Arrivals(EntityService& entities) : entities_(entities) {}
  // Position and record are read as the entity enters the group, so they have to be on it by then;
  // otherwise the entry keeps a null record or a zero position.
  void OnEntityAdded(engine::ecs::Group&, engine::ecs::Entity& entity, int,
                     engine::ecs::IComponent*) override {
    auto& e = static_cast<GameEntity&>(entity);
    GameEntity* p = entities_.player;
    Arrival a{&e, e.hasVehiclePlayingData() ? e.vehiclePlayingData()->value : nullptr,
              e.hasPosition() ? e.position()->value : engine::Vector2{},
              p != nullptr && p->hasPosition() ? p->position()->value : engine::Vector2{},
              p != nullptr && p->hasPosition()};
    list.push_back(a);
  }
  // Departures are ignored, so `list` is a history of arrivals and not the current field. An
  // `entity` pointer in it may belong to a tank that has since left.
  void OnEntityRemoved(engine::ecs::Group&, engine::ecs::Entity&, int,
                       engine::ecs::IComponent*) override {}
  void OnEntityUpdated(engine::ecs::Group&, engine::ecs::Entity&, int, engine::ecs::IComponent*,
                       engine::ecs::IComponent*) override {}
  std::vector<Arrival> list;

 private:
  EntityService& entities_;
};

float Distance(engine::Vector2 a, engine::Vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

class ArenaPlacementTest : public RoundsFixture {};

TEST_F(ArenaPlacementTest, ARoundStartFillsTheFieldOneStepAtATime) {
  // The loading screen stays 2 s: the field fills behind it.
  StartRound(GameMode::CLASSIC_MODE, 2.0f);
  ASSERT_TRUE(RunUntilState(PlayerState::BORN_ING, 1.0));
  // The step limit in the loop below is counted from this moment, when the round enters BORN_ING.
  const double bornAt = time.time();
  ASSERT_TRUE(RunUntil([this] { return player() != nullptr; }, 1.0))
      << "a loading step places the player on free ground";

  // Never more than one opponent and one crate per 0.1 s step.
  int maxSeenAI = 0;
  int maxSeenBoxes = 0;
  while (time.time() - bornAt < 1.0) {
    loop.RunFrame();
    // Whole 0.1 s steps since the start, plus two spare: one for a step that runs at time zero and
    // one for a step falling on a frame boundary. At 0.25 s this gives 2 + 2, so at most 4
    // opponents and 4 crates.
    const int steps = static_cast<int>((time.time() - bornAt) / 0.1) + 2;
    maxSeenAI = std::max(maxSeenAI, Count(GameMatcher::AI()));
    maxSeenBoxes = std::max(maxSeenBoxes, Count(GameMatcher::Box()));
    ASSERT_LE(Count(GameMatcher::AI()), steps);
    ASSERT_LE(Count(GameMatcher::Box()), steps);
  }
  EXPECT_GT(maxSeenBoxes, 3) << "crates arrive during the first second";

  // Given time, the field holds exactly the caps.
  ASSERT_TRUE(RunUntil([this] { return Count(GameMatcher::AI()) == 10 &&
                                       Count(GameMatcher::Box()) == 30; },
                       20.0));
  // Ten more steps at full caps: a placement routine that ignored the caps would overshoot here,
  // which the wait alone could not show.
  RunSeconds(1.0);
  EXPECT_EQ(Count(GameMatcher::AI()), 10);
  EXPECT_EQ(Count(GameMatcher::Box()), 30);
  // The list holds the records waiting for a tank, so it runs empty once ten opponents have each
  // taken one.
  EXPECT_TRUE(profile().AIDataList().empty()) << "all ten records are on the field";
  EXPECT_EQ(profile().state, PlayerState::PLAYING);

  // The leaderboard of a first life: the player and the ten opponents, highest score first.
  const auto& board = create().map->GetPlayersData();
  ASSERT_EQ(board.size(), 11u);
  EXPECT_NE(std::find(board.begin(), board.end(), &profile().playerData), board.end());
  // The comparison is strict, so neighbours with equal scores pass in either order.
  EXPECT_TRUE(std::is_sorted(board.begin(), board.end(), [](auto* a, auto* b) {
    return a->Score > b->Score;
  }));
  EXPECT_EQ(profile().hgName, board.front()->UserName);
}

TEST_F(ArenaPlacementTest, OpponentsArriveOutOfTheCameraRangeAndOnFreeGround) {
  Arrivals arrivals(*services().entityService);
  // The observer has to be attached before the round starts, or the first arrivals would be
  // missing from the ten expected below.
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->AddObserver(&arrivals);
  StartRound(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(RunUntil([this] { return Count(GameMatcher::AI()) == 10; }, 20.0));
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->RemoveObserver(&arrivals);

  ASSERT_EQ(arrivals.list.size(), 10u);
  const float range = static_cast<float>(controller->config->CameraRenderDistance);
  engine::PhysicsWorld& physics = world->physics();
  for (const auto& a : arrivals.list) {
    // Checked before the distance, which would otherwise be measured from the origin instead of
    // from a tank.
    ASSERT_TRUE(a.playerPlaced) << "no opponent before the player";
    EXPECT_GE(Distance(a.at, a.player), range);
    // Nothing static (walls, obstacles) within the clearance radius of the spot.
    engine::OverlapBuffer hits{};
    engine::QueryFilter walls;
    walls.staticOnly = true;
    walls.tag = "Block";
    // The radius is a hair smaller than the required clearance, so a wall that just touches the
    // circle at exactly that distance is not counted through rounding.
    EXPECT_EQ(physics.OverlapCircle(a.at, ClassicMapLogic::kOpponentClearance - 0.01f, hits, walls), 0)
        << "placed at " << a.at.x << "," << a.at.y;
  }
}

TEST_F(ArenaPlacementTest, ADestroyedOpponentComesBackWithItsRecord) {
  StartRound(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(RunUntil([this] { return Count(GameMatcher::AI()) == 10; }, 20.0));
  GameEntity* victim = static_cast<GameEntity*>(
      Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->GetEntities().front());
  // The record belongs to the profile's pool and not to the tank, so its address can still be
  // compared after the tank is gone.
  TempTankData* record = victim->vehiclePlayingData()->value;
  // Name, tank and shell are copied because the returning record is the same object: comparing it
  // with itself would not reveal that it had been filled anew.
  const std::string name = record->UserName;
  const int tank = record->ID;
  const int shell = record->BulletID;

  Arrivals arrivals(*services().entityService);
  // Attached only once the field is full, so the single entry expected in the list is the
  // replacement and not one of the first ten.
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->AddObserver(&arrivals);
  victim->AddDestroyed(true);
  ASSERT_TRUE(RunUntil([&] { return !arrivals.list.empty(); }, 20.0));
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->RemoveObserver(&arrivals);

  ASSERT_EQ(arrivals.list.size(), 1u);
  EXPECT_EQ(arrivals.list[0].record, record) << "the same record returns from the pool";
  EXPECT_EQ(record->UserName, name);
  EXPECT_EQ(record->ID, tank);
  EXPECT_EQ(record->BulletID, shell);
  EXPECT_EQ(Count(GameMatcher::AI()), 10);
}

TEST_F(ArenaPlacementTest, AReviveKeepsTheFieldAndAddsAPool) {
  StartRound(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(RunUntil([this] { return Count(GameMatcher::AI()) == 10 &&
                                       Count(GameMatcher::Box()) == 30; },
                       20.0));
  std::vector<GameEntity*> opponents;
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->GetEntities(opponents);
  // The player's tank is destroyed; the revive offer was taken.
  player()->AddDestroyed(true);
  // One frame lets the destroyed mark be processed; until then the entity service still reports
  // the old tank as the player.
  loop.RunFrame();
  ASSERT_EQ(player(), nullptr);
  auto* logic = dynamic_cast<MapLogicBase*>(create().map);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->runningPlacementRoutines(), 1);
  // The states entered so far. Comparing the NEWPLAY counts at the end shows that the revive did
  // not pass through a new game.
  std::vector<GameState> before = entered;

  controller->setGameState(GameState::REPLAY);
  EXPECT_EQ(profile().state, PlayerState::REQUEST_BORN) << "a revive skips the arena checks";
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 5.0));

  std::vector<GameEntity*> after;
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->GetEntities(after);
  // Compares the pointers and their order, so an opponent swapped for another one would fail even
  // though the count stayed at ten.
  EXPECT_EQ(after, opponents) << "the opponents on the field stay";
  EXPECT_EQ(Count(GameMatcher::Box()), 30);
  EXPECT_NE(player(), nullptr) << "the revived player is placed again";
  // The field is already at its cap of ten, so no record is drawn from the new pool and all ten
  // remain.
  EXPECT_EQ(profile().AIDataList().size(), 10u) << "a fresh pool of ten records waits";
  // The revive starts a routine of its own while the one from the first life keeps running: 1 + 1.
  EXPECT_EQ(logic->runningPlacementRoutines(), 2);
  EXPECT_EQ(std::count(entered.begin(), entered.end(), GameState::NEWPLAY),
            std::count(before.begin(), before.end(), GameState::NEWPLAY));
  // Both routines end with the round.
  controller->setGameState(GameState::RESULT);
  // The routines work in 0.1 s steps, so they get a few steps to notice that the round is over.
  RunSeconds(0.3);
  EXPECT_EQ(logic->runningPlacementRoutines(), 0);
}

// Opponents' levels against a player at in-round level 3 with tank level 4: one below or equal
// while the profile is below level 6, equal from level 6 on.
struct LevelCase {
  // The lower limits vary with the profile level; the upper limits are the player's own 3 and 4 in
  // every case.
  int profileLevel;
  int lowestLevel;
  int lowestTankLevel;
};
class OpponentLevelTest : public RoundsFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(OpponentLevelTest, OpponentsMatchThePlayerWithinTheProfileRule) {
  const LevelCase c = GetParam();
  profile().localData.PlayerLevel = c.profileLevel;
  StartRound(GameMode::CLASSIC_MODE, 2.0f);
  // Set while the loading screen is still up, before the wait for the opponents, because the
  // limits checked below are relative to these two values.
  profile().playerData.Level = 3;
  profile().playerData.TankLevel = 4;
  Arrivals arrivals(*services().entityService);
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->AddObserver(&arrivals);
  ASSERT_TRUE(RunUntil([this] { return Count(GameMatcher::AI()) == 10; }, 20.0));
  Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())->RemoveObserver(&arrivals);
  std::set<int> levels;
  std::set<int> tankLevels;
  for (const auto& a : arrivals.list) {
    levels.insert(a.record->Level);
    tankLevels.insert(a.record->TankLevel);
    EXPECT_EQ(a.record->HpLv, a.record->TankLevel) << "every upgrade level is the tank level";
    EXPECT_EQ(a.record->AtkCritLv, a.record->TankLevel);
  }
  // The sets are ordered, so the first element is the lowest level drawn and the last one the
  // highest.
  EXPECT_GE(*levels.begin(), c.lowestLevel);
  EXPECT_LE(*levels.rbegin(), 3);
  EXPECT_GE(*tankLevels.begin(), c.lowestTankLevel);
  EXPECT_LE(*tankLevels.rbegin(), 4);
  // Only a range of two levels can show both. From profile level 6 on the range is just 3, and the
  // set holds a single value.
  if (c.lowestLevel < 3) {
    EXPECT_EQ(levels.size(), 2u) << "ten draws meet both levels";
  }
}

// Profile levels 5 and 6 sit on either side of the rule's threshold; 1 and 20 show that it holds
// farther away from it.
INSTANTIATE_TEST_SUITE_P(ProfileLevels, OpponentLevelTest,
                         ::testing::Values(LevelCase{1, 2, 3}, LevelCase{5, 2, 3},
                                           LevelCase{6, 3, 4}, LevelCase{20, 3, 4}));

class ChaosArenaTest : public RoundsFixture {};

TEST_F(ChaosArenaTest, AChaosRoundHasThreeLivesBeeBoxesAndSupplyPlanes) {
  // A loading screen of 2 s: twenty loading steps that place opponents.
  StartRound(GameMode::CHAO_MODE, 2.0f);
  EXPECT_EQ(profile().lifeCount, 3);
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 5.0));
  EXPECT_EQ(create().arenaObject()->name(), "Map_dld");
  auto* logic = dynamic_cast<ChaoMapLogic*>(create().map);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->runningPlaneRoutines(), 1);

  // Opponents placed while the round loaded are one level below the player (never below 1).
  ASSERT_GT(Count(GameMatcher::AI()), 3);
  for (engine::ecs::Entity* e : *Contexts::sharedInstance().game.GetGroup(GameMatcher::AI())) {
    const TempTankData* r = static_cast<GameEntity*>(e)->vehiclePlayingData()->value;
    // For a player at level 1 the subtraction gives 0, which the lower bound lifts back to 1; a
    // player at level 3 meets opponents at level 2.
    EXPECT_EQ(r->Level, std::max(1, profile().playerData.Level - 1));
    EXPECT_EQ(r->TankLevel, std::max(1, profile().playerData.TankLevel - 1));
  }

  // A supply plane within 7 s of play, and never more than two in flight.
  const int cratesBefore = Count(GameMatcher::Box());
  int maxPlanes = 0;
  // The condition also samples the number of planes each time it is evaluated, so the peak is
  // tracked while waiting. The 7.5 s limit leaves half a second beyond the 7 s expected.
  bool sawPlane = RunUntil(
      [&] {
        maxPlanes = std::max(maxPlanes, Count(GameMatcher::AirDropPlane()));
        return Count(GameMatcher::AirDropPlane()) > 0;
      },
      7.5);
  ASSERT_TRUE(sawPlane);
  GameEntity* plane = static_cast<GameEntity*>(
      Contexts::sharedInstance().game.GetGroup(GameMatcher::AirDropPlane())->GetEntities().front());
  const auto* drop = plane->airDropPlane();
  // Both ends of the flight lie outside the map, so the plane enters and leaves across its edge
  // instead of appearing or vanishing within it.
  EXPECT_FALSE(services().cameraService->CheckInMap(drop->startPos));
  EXPECT_FALSE(services().cameraService->CheckInMap(drop->endPos));
  EXPECT_EQ(plane->tempAsset()->name, "plane_1");
  EXPECT_FLOAT_EQ(plane->speed()->value, 6.0f);

  // The result of this wait is not used: the bee box count is checked on its own below, and the
  // run also keeps sampling the peak number of planes.
  RunUntil([&] {
    maxPlanes = std::max(maxPlanes, Count(GameMatcher::AirDropPlane()));
    return Count(GameMatcher::BeeBox()) == 50;
  }, 20.0);
  EXPECT_LE(maxPlanes, 2);
  EXPECT_EQ(Count(GameMatcher::BeeBox()), 50);
  EXPECT_EQ(Count(GameMatcher::Box()), cratesBefore) << "the chaos arena places no crates";
}

TEST_F(ChaosArenaTest, EachRoundOnTheArenaAddsAPlaneSchedule) {
  StartRound(GameMode::CHAO_MODE);
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 5.0));
  auto* logic = dynamic_cast<ChaoMapLogic*>(create().map);
  ASSERT_NE(logic, nullptr);
  RunSeconds(1.0);
  controller->setGameState(GameState::RESULT);
  RunSeconds(0.5);
  EXPECT_EQ(logic->runningPlacementRoutines(), 0) << "placement ends with the round";
  EXPECT_EQ(logic->runningPlaneRoutines(), 1) << "the plane schedule stays with the arena";
  // Taken after the round has ended, as the baseline for what the next round finds on the arena.
  const int bees = Live(GameMatcher::BeeBox());
  EXPECT_GT(bees, 0);
  EXPECT_EQ(Live(GameMatcher::AI()), 0) << "the opponents leave with the round";

  StartRound(GameMode::CHAO_MODE);
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 5.0));
  // Compares the map object itself: the plane schedule count carries over only because the second
  // round gets the same instance.
  EXPECT_EQ(create().map, logic) << "the same arena plays again";
  // The schedule left from the first round plus the one this round starts.
  EXPECT_EQ(logic->runningPlaneRoutines(), 2);
  // A lower limit and not an exact count, since the new round may already have added boxes of its
  // own.
  EXPECT_GE(Live(GameMatcher::BeeBox()), bees) << "the bee boxes of the last round stay";
}

}  // namespace
