// The round's state machine: loading, the rescan frame, the HUD refresh, the death delay, the
// network watch, the arena kept or replaced between rounds, and arena templates that cannot be
// played.

#include <fstream>

#include "common/temp_dir.h"
#include "engine/scene/scene_object.h"
#include "game/ads/ad_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_listeners.h"
#include "game/rounds/game_state_system.h"
#include "game/rounds/rounds_fixture.h"

namespace {

class RoundLifecycleTest : public RoundsFixture {
 protected:
  // The round state after each frame, from now until `state` (included) or `seconds`.
  std::vector<PlayerState> StatesUntil(PlayerState state, double seconds) {
    std::vector<PlayerState> seen;
    // The check runs after each frame and stores a state only when it differs from the last one
    // stored, so a state held for many frames appears once. The wanted state is stored before the
    // check returns true, which is why it ends the list. A state entered and left within one frame
    // is not seen.
    RunUntil(
        [&] {
          if (seen.empty() || seen.back() != profile().state) seen.push_back(profile().state);
          return profile().state == state;
        },
        seconds);
    return seen;
  }
};

TEST_F(RoundLifecycleTest, ANewRoundLoadsTheArenaAndRescansOneFrameBeforePlacing) {
  StartRound(GameMode::CLASSIC_MODE);
  // Starting the round sets CHECK_MAP at once, before a frame has run; the steps after it take one
  // frame each.
  EXPECT_EQ(profile().state, PlayerState::CHECK_MAP);
  std::vector<PlayerState> frames;
  for (int i = 0; i < 6; ++i) {
    loop.RunFrame();
    frames.push_back(profile().state);
  }
  // Six states are listed, but the loop below compares the first four, because how long BORN_ING
  // lasts depends on the loading time.
  const std::vector<PlayerState> expected = {
      PlayerState::REQUEST_MAP,  PlayerState::LoadMAP_SUCCESS,
      PlayerState::LoadMAP_SUCCESS_NEXTFRAME, PlayerState::REQUEST_BORN,
      PlayerState::BORN_ING,     PlayerState::BORN_ING};
  // With no loading screen time the player's placement ends the loading at once.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(frames[i], expected[i]) << "frame " << i;
  ASSERT_NE(create().arenaObject(), nullptr);
  EXPECT_EQ(create().arenaObject()->name(), "Map");
  EXPECT_EQ(create().arenaObject()->parent(), controller->uiManager->bgLayer);
  EXPECT_NE(world->paths().Grid(), nullptr) << "the walkable grid was scanned";
  EXPECT_FLOAT_EQ(services().cameraService->mapBounds().min.x, -60.0f);
  EXPECT_FLOAT_EQ(services().cameraService->mapBounds().max.y, 60.0f);

  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
  EXPECT_NE(std::find(entered.begin(), entered.end(), GameState::READY_START), entered.end());
  EXPECT_EQ(controller->gameState(), GameState::PLAYING);
}

TEST_F(RoundLifecycleTest, TheLoadingWaitsForTheLoadingScreen) {
  StartRound(GameMode::CLASSIC_MODE, 1.0f);
  ASSERT_TRUE(RunUntilState(PlayerState::BORN_ING, 1.0));
  const double start = time.time();
  ASSERT_TRUE(RunUntilState(PlayerState::WAIT_BEGIN, 3.0));
  // Ten placement steps, 0.1 s (or the frame after) apart, the first at once.
  EXPECT_GE(time.time() - start, 0.9 - 1e-6);
  // Each of the ten steps may come up to one frame late, so the upper bound is 10 x (0.1 +
  // 0.0167), about 1.17 s. The lower bound counts the nine gaps between ten steps, 0.9 s.
  EXPECT_LE(time.time() - start, 10 * (0.1 + 1.0 / 60.0));
  EXPECT_NEAR(profile().bornTime, 1.0f, 1e-4f);
}

// Records when the HUD refresh notices reach the main entity's listeners.
class RefreshCounter : public IUpdateGameViewUIListener {
 public:
  explicit RefreshCounter(engine::Time& clock) : time(clock) {}
  void OnUpdateGameViewUI(GameEntity*, GameEntity*, engine::ecs::Group*) override {
    ++count;
    at.push_back(time.time());
  }
  // Held by reference, so the clock must outlive the counter; the fixture's clock does.
  engine::Time& time;
  int count = 0;
  std::vector<double> at;
};

TEST_F(RoundLifecycleTest, PlayTimeCountsAndTheHudRefreshesEveryHalfSecond) {
  StartRound(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(RunUntilState(PlayerState::WAIT_BEGIN, 3.0));
  RefreshCounter counter(time);
  services().mainEntity->AddUpdateGameViewUIListener(&counter);
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
  EXPECT_EQ(profile().playerData.PlayTime, 0.0f);
  loop.RunFrame();
  loop.RunFrame();  // listeners hear of the change one frame later
  EXPECT_EQ(counter.count, 1) << "the first playing frame refreshes at once";
  // Taken after two playing frames, so the check below measures just the 2 s run. Its tolerance of
  // 0.02 s is a little more than one frame.
  const float playStart = profile().playerData.PlayTime;
  // Gaps reach at most about 0.517 s, so after the first refresh three more fit by 1.55 s, while a
  // fourth could fall at 2.07 s. That is why at least 4 notices are required below, and not 5.
  RunSeconds(2.0);
  EXPECT_NEAR(profile().playerData.PlayTime - playStart, 2.0f, 0.02f);
  // Then one refresh each time more than 0.5 s have gathered: every 30 or 31 frames.
  ASSERT_GE(counter.at.size(), 4u);
  for (std::size_t i = 1; i < counter.at.size(); ++i) {
    const double gap = counter.at[i] - counter.at[i - 1];
    EXPECT_GE(gap, 0.5 - 1e-6) << "refresh " << i;
    EXPECT_LE(gap, 0.5 + 1.0 / 60.0 + 1e-6) << "refresh " << i;
  }
  // The main entity holds the address of a local object, so the counter is taken off before it
  // goes out of scope.
  services().mainEntity->RemoveUpdateGameViewUIListener(&counter, false);
}

TEST_F(RoundLifecycleTest, TheRoundEndIsDecidedOneSecondAfterDeath) {
  StartRound(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
  RunSeconds(1.0);
  // Read before the death, so the exact comparison with TotalPlayTime further down also shows that
  // the second spent waiting in DEAD is not counted as play time.
  const float life = profile().playerData.PlayTime;
  profile().state = PlayerState::DEAD;
  profile().deadDelay = 1.0f;
  entered.clear();
  // Stops 0.05 s short of the delay: no state may have been entered and no time added yet. The
  // next wait allows up to 0.2 s for the delay to run out.
  RunSeconds(0.95);
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(profile().playerData.TotalPlayTime, 0.0f);
  RunUntil([this] { return !entered.empty(); }, 0.2);
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.front(), GameState::OVER);
  EXPECT_FLOAT_EQ(profile().playerData.TotalPlayTime, life) << "added once";
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(profile().playerData.TotalPlayTime, life);
}

TEST_F(RoundLifecycleTest, ALostNetworkAbandonsTheRoundUnlessAnAdPlays) {
  struct Case {
    bool adPlaying;
    bool goesHome;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.adPlaying ? "ad playing" : "no ad");
    StartRound(GameMode::CLASSIC_MODE);
    ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
    services().adService->adPlaying = c.adPlaying;
    // A HOME left in the list from before would make the ad case look as if the round had been
    // abandoned.
    entered.clear();
    engine::Platform::SetNetworkReachable(false);
    // One frame is enough in a running game, whereas a newly built system first needs a full
    // second, as TheNetworkWatchWaitsForTheFirstSecond shows.
    loop.RunFrame();
    GUIViewBase* disconnect = UIManager::GetUI(UIType::DisconnectView);
    ASSERT_NE(disconnect, nullptr);
    EXPECT_TRUE(disconnect->IsShow());
    EXPECT_EQ(std::find(entered.begin(), entered.end(), GameState::HOME) != entered.end(),
              c.goesHome);
    // Comparing with goesHome checks both directions: lifeCount must be -1 when the round is
    // abandoned and must differ from -1 when an ad keeps it going.
    EXPECT_EQ(profile().lifeCount == -1, c.goesHome);
    engine::Platform::SetNetworkReachable(true);
    loop.RunFrame();
    EXPECT_FALSE(disconnect->IsShow()) << "the screen goes when the network returns";
    services().adService->adPlaying = false;
    // In the ad case the round is still being played, so it is ended by hand, and a few frames run
    // before the next case starts its own round.
    controller->setGameState(GameState::HOME);
    RunSeconds(0.3);
  }
}

TEST_F(RoundLifecycleTest, TheNetworkWatchWaitsForTheFirstSecond) {
  // A fresh system has run no second yet.
  GameStateSystem system(&Contexts::sharedInstance(), &services());
  engine::Platform::SetNetworkReachable(false);
  entered.clear();
  // Driven by hand: 59 frames of the shared clock are below the one-second watch interval.
  for (int i = 0; i < 59; ++i) {
    // Moves the shared clock without running the frame loop, so the controller's own systems stay
    // still and any state entered comes from the system built here.
    time.BeginFrame(1.0 / 60.0);
    system.CheckUI();
  }
  EXPECT_TRUE(entered.empty());
  // 59 frames add up to about 0.983 s. The extra 0.0001 s takes the sixtieth to about 1.0001 s, so
  // rounding cannot leave the sum just below one second.
  time.BeginFrame(1.0 / 60.0 + 1e-4);
  system.CheckUI();
  EXPECT_EQ(entered, std::vector<GameState>{GameState::HOME});
}

TEST_F(RoundLifecycleTest, TheArenaStaysForTheSameModeAndIsReplacedForAnother) {
  StartRound(GameMode::CLASSIC_MODE);
  ASSERT_TRUE(RunUntil([this] { return Count(GameMatcher::Box()) >= 10; }, 10.0));
  engine::SceneObject* classic = create().arenaObject();
  controller->setGameState(GameState::RESULT);
  RunSeconds(0.3);
  const int crates = Live(GameMatcher::Box());
  EXPECT_GE(crates, 10) << "crates stay when a round ends";
  EXPECT_EQ(Live(GameMatcher::AI()), 0);

  // The same mode again: straight to the placement, same arena, same crates.
  StartRound(GameMode::CLASSIC_MODE);
  loop.RunFrame();
  // One frame reaches REQUEST_BORN because the three map states are skipped; the switch to another
  // mode below passes through all of them.
  EXPECT_EQ(profile().state, PlayerState::REQUEST_BORN);
  EXPECT_EQ(create().arenaObject(), classic);
  EXPECT_GE(Live(GameMatcher::Box()), crates);
  ASSERT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
  controller->setGameState(GameState::RESULT);
  RunSeconds(0.3);

  // Another mode: the old field is cleared, the old arena destroyed, the other one loaded.
  const int classicId = classic->instanceId();
  StartRound(GameMode::CHAO_MODE);
  // The first state is recorded after a frame has run, so CHECK_MAP, set by StartRound itself, is
  // not in the expected list.
  std::vector<PlayerState> seen = StatesUntil(PlayerState::BORN_ING, 1.0);
  const std::vector<PlayerState> expected = {
      PlayerState::REQUEST_MAP, PlayerState::LoadMAP_SUCCESS,
      PlayerState::LoadMAP_SUCCESS_NEXTFRAME, PlayerState::REQUEST_BORN, PlayerState::BORN_ING};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Live(GameMatcher::Box()), 0) << "the classic crates went with their arena";
  EXPECT_EQ(engine::SceneObject::FindByInstanceId(classicId), nullptr);
  ASSERT_NE(create().arenaObject(), nullptr);
  EXPECT_EQ(create().arenaObject()->name(), "Map_dld");
  EXPECT_EQ(*create()._lastMapUrl, "Prefabs/Map_dld");
}

// An asset folder whose classic arena template is replaced by `mapText`.
class BadArenaTest : public RoundsFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string AssetRoot() const override { return dir.path().string(); }
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path shipped = TANKARENA_TEST_ASSETS;
    for (const auto& entry : fs::directory_iterator(shipped)) {
      // Copies the folders at the top of the shipped assets with all they contain; loose files
      // beside them are left out.
      if (entry.is_directory()) {
        fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
      }
    }
    // The stream is a temporary that closes at the end of this statement, so the template is fully
    // written before the base SetUp opens the asset folder through AssetRoot. Swapping the two
    // steps would start the game on a folder without its assets.
    std::ofstream(dir.path() / "Prefabs" / "Map.json", std::ios::trunc) << GetParam();
    RoundsFixture::SetUp();
  }
  testing_support::TempDir dir;
};

TEST_P(BadArenaTest, EndsTheRoundStartAndReturnsHomeWithTheProfileUntouched) {
  // Both the profile in memory and the text in the preferences are captured. StartRound sets the
  // mode and calls NewPlay in between, and the saved text must still come out the same.
  const std::string before = profile().SaveText();
  const std::string stored = preferences.GetString(profile().nameid);
  StartRound(GameMode::CLASSIC_MODE);
  RunSeconds(0.2);
  ASSERT_TRUE(create().lastError().has_value());
  EXPECT_NE(create().lastError()->find("'Prefabs/Map'"), std::string::npos) << *create().lastError();
  EXPECT_NE(std::find(entered.begin(), entered.end(), GameState::HOME), entered.end());
  EXPECT_EQ(profile().state, PlayerState::IDLE);
  EXPECT_EQ(create().map, nullptr);
  EXPECT_EQ(create().arenaObject(), nullptr);
  // The failed arena is not remembered as the last one loaded, and no object or player is left
  // from the attempt.
  EXPECT_FALSE(create()._lastMapUrl.has_value());
  EXPECT_EQ(player(), nullptr);
  EXPECT_EQ(profile().SaveText(), before);
  EXPECT_EQ(preferences.GetString(profile().nameid), stored);
  // The other mode still plays.
  StartRound(GameMode::CHAO_MODE);
  // Works because only Map.json was overwritten; this mode loads Prefabs/Map_dld.
  EXPECT_TRUE(RunUntilState(PlayerState::PLAYING, 3.0));
}

// Has a grid and a Block collider, but the collider is a box, so no edge chain encloses the field.
constexpr const char* kNoOutline = R"({"name": "Map", "components": [{"type": "WalkableGrid"}],
  "children": [{"name": "Wall", "tag": "Block",
                "components": [{"type": "Collider2D", "shape": "box", "size": [2, 2]}]}]})";
// The reverse case: a proper closed outline of 120 by 120 units, but no WalkableGrid.
constexpr const char* kNoGrid = R"({"name": "Map", "children": [{"name": "Outline", "tag": "Block",
  "components": [{"type": "Collider2D", "shape": "edgeChain", "loop": true,
                  "points": [[-60, -60], [60, -60], [60, 60], [-60, 60]]}]}]})";
// Grid and outline are both there, but all three points have y = 0, so the loop encloses no area.
constexpr const char* kFlatOutline = R"({"name": "Map", "components": [{"type": "WalkableGrid"}],
  "children": [{"name": "Outline", "components": [{"type": "Collider2D", "shape": "edgeChain",
  "loop": true, "points": [[-60, 0], [0, 0], [60, 0]]}]}]})";
constexpr const char* kNotJson = R"({"name": "Map", "children": [)";
// Valid JSON, unlike the cut-off text above, so the failure has to come from the component type.
constexpr const char* kWrongKinds = R"({"name": "Map", "components": [{"type": "Teleporter"}]})";

INSTANTIATE_TEST_SUITE_P(Templates, BadArenaTest,
                         ::testing::Values(kNoOutline, kNoGrid, kFlatOutline, kNotJson,
                                           kWrongKinds));

}  // namespace
