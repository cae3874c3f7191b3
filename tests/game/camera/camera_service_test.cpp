/*
 * Checks CameraService in two settings: pure geometry with a private tween manager, and opponent
 * activity inside the shell fixture with the shared one. The geometry tests place the view by
 * writing cameraLookAtPosition and calling Follow, then compare world points with the map bounds
 * or the viewport. Time moves by explicit Update calls on the tween manager, so shake and glide
 * are examined at chosen moments. The activity tests create opponents and let
 * UpdateCameraRoundEntities set their Active value from the distance to the look-at point.
 */
#include <gtest/gtest.h>

#include "engine/anim/tween_manager.h"
#include "engine/ecs/group.h"
#include "engine/ecs/group_observer.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_matcher.h"
#include "game/shell/shell_fixture.h"

namespace {

// The camera alone: a 100 x 50 arena, the camera's default 20-unit view at 1920 x 1080.
class CameraGeometryTest : public ::testing::Test {
 protected:
  CameraGeometryTest() : camera(nullptr, nullptr, &tweens) {
    camera.setMapBounds(MapBounds{{-50, -25}, {50, 25}});
  }
  // Converts with the camera's current position, so a test has to call Follow before it asks for
  // points.
  engine::Vector2 Viewport(float x, float y) {
    return camera.mainCamera().ViewportToWorld(engine::Vector2{x, y});
  }
  // Declared before camera: it is built first and destroyed last, so the pointer passed to camera
  // stays valid for the camera's whole life.
  engine::TweenManager tweens;
  CameraService camera;
};

TEST_F(CameraGeometryTest, MapBoundsFillTheRectAndTheCentre) {
  EXPECT_EQ(camera.mapRect.x, -50.0f);
  EXPECT_EQ(camera.mapRect.y, -25.0f);
  // The bounds span 100 by 50, yet width and height are 50 and 25. Code that reads mapRect must
  // not take them for full sizes.
  EXPECT_EQ(camera.mapRect.width, 50.0f);
  EXPECT_EQ(camera.mapRect.height, 25.0f);
  // Bounds away from the origin show that the centre is computed: (0 + 10) / 2 = 5 and (0 + 30) /
  // 2 = 15. LookAtCenter moves the camera as well, with no call of Follow.
  camera.setMapBounds(MapBounds{{0, 0}, {10, 30}});
  camera.LookAtCenter();
  EXPECT_EQ(camera.cameraLookAtPosition, (engine::Vector2{5, 15}));
  EXPECT_EQ(camera.mainCamera().position(), (engine::Vector2{5, 15}));
}

TEST_F(CameraGeometryTest, InsideTheArenaIsStrict) {
  const std::vector<std::pair<engine::Vector2, bool>> cases = {
      {{0, 0}, true},     {{49.9f, 24.9f}, true}, {{50, 0}, false},  {{-50, 0}, false},
      {{0, 25}, false},   {{0, -25}, false},      {{60, 0}, false},  {{0, -30}, false},
  };
  for (auto [p, inside] : cases) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(camera.CheckInMap(p), inside);
  }
}

TEST_F(CameraGeometryTest, OnScreenWindowIsShiftedRight) {
  // The samples bracket each limit. On x the window opens between 0.05 and 0.101 and closes
  // between 1.099 and 1.15; on y it opens between -0.15 and -0.05 and closes between 1.09 and 1.2.
  const std::vector<std::pair<engine::Vector2, bool>> cases = {
      {{0.05f, 0.5f}, false}, {{0.101f, 0.5f}, true},  {{1.05f, 0.5f}, true},
      {{1.099f, 0.5f}, true},   {{1.15f, 0.5f}, false}, {{0.5f, -0.05f}, true},
      {{0.5f, -0.15f}, false}, {{0.5f, 1.09f}, true},  {{0.5f, 1.2f}, false},
  };
  camera.cameraLookAtPosition = {30, -10};
  camera.Follow();
  for (auto [v, on] : cases) {
    SCOPED_TRACE(testing::Message() << "viewport " << v.x << ", " << v.y);
    EXPECT_EQ(camera.CheckInCamera(Viewport(v.x, v.y)), on);
  }
}

TEST_F(CameraGeometryTest, WalksOutOfTheArenaAndTheScreenInStepsOf15) {
  // The arena's top edge is at 25: the probe at 15 is still inside, so the one at 30 is returned.
  engine::Vector2 out = camera.GetOutMapPosition({0, 0}, 0.0f);  // straight up
  EXPECT_NEAR(out.x, 0.0f, 1e-4f);
  EXPECT_NEAR(out.y, 30.0f, 1e-4f);
  // 90 degrees points to negative x. The probe at -45 is inside the edge at -50, so the walk goes
  // on to -60.
  engine::Vector2 left = camera.GetOutMapPosition({0, 0}, 90.0f);
  EXPECT_NEAR(left.x, -60.0f, 1e-4f);
  // Outside already: the first probe, never the origin itself.
  engine::Vector2 outside = camera.GetOutMapPosition({100, 100}, 180.0f);
  EXPECT_NEAR(outside.y, 85.0f, 1e-4f);

  camera.cameraLookAtPosition = {0, 0};
  camera.Follow();
  engine::Vector2 offScreen = camera.GetOutCameraPosition({0, 0}, 0.0f);
  EXPECT_FALSE(camera.CheckInCamera(offScreen));
  // One step back is still on screen, so the walk stopped at the first point outside and did not
  // overshoot.
  EXPECT_TRUE(camera.CheckInCamera(offScreen - engine::Vector2{0, 15}));
}

TEST_F(CameraGeometryTest, RandomPointsStayInTheirAreas) {
  CameraService empty(nullptr, nullptr, &tweens);
  EXPECT_EQ(empty.Getposition(), (engine::Vector2{0, 0})) << "no arena yet";
  for (int i = 0; i < 200; ++i) {
    engine::Vector2 p = camera.Getposition();
    ASSERT_GE(p.x, -50.0f);
    ASSERT_LE(p.x, 50.0f);
    ASSERT_GE(p.y, -25.0f);
    ASSERT_LE(p.y, 25.0f);
  }
  // Screen points span one screen (plus 50 pixels) on each side of the screen's origin.
  const engine::Camera& c = camera.mainCamera();
  engine::Vector2 lo = c.ScreenToWorld({-1920 - 50, -1080 - 50});
  // The pixel ranges are -1970 to 1969 and -1130 to 1129: the upper end is one pixel short, as
  // with an integer range that excludes its end. The 1e-3 margins below absorb rounding in the
  // conversion to world units.
  engine::Vector2 hi = c.ScreenToWorld({1920 + 49, 1080 + 49});
  for (int i = 0; i < 200; ++i) {
    engine::Vector2 p = camera.GetPositon2();
    ASSERT_GE(p.x, lo.x - 1e-3f);
    ASSERT_LE(p.x, hi.x + 1e-3f);
    ASSERT_GE(p.y, lo.y - 1e-3f);
    ASSERT_LE(p.y, hi.y + 1e-3f);
  }
}

TEST_F(CameraGeometryTest, SafeDistanceIsTheRenderDistanceInclusive) {
  EXPECT_TRUE(camera.IsSafeDistance({0, 0}, {20, 0}));
  EXPECT_FALSE(camera.IsSafeDistance({0, 0}, {19.99f, 0}));
}

TEST_F(CameraGeometryTest, ShakesDoNotStackAndEndLevel) {
  camera.mainCamera().SetRotation(0.0f);
  camera.DoShake();
  EXPECT_TRUE(camera.isShake);
  // The two steps add up to 0.41 s. A shake restarted or extended by the second DoShake at 0.3 s
  // would still be running then, so a cleared isShake shows that the call was ignored.
  tweens.Update(0.3f, 0.3f);
  camera.DoShake();  // neither restarted nor extended
  tweens.Update(0.11f, 0.11f);
  EXPECT_FALSE(camera.isShake);
  EXPECT_FLOAT_EQ(camera.mainCamera().rotation(), 0.0f);
  EXPECT_EQ(tweens.activeCount(), 0u);
  camera.DoShake();
  EXPECT_TRUE(camera.isShake) << "a new hit after the end shakes again";
}

TEST_F(CameraGeometryTest, AShakeMovesTheViewByAboutOneDegree) {
  camera.DoShake();
  float largest = 0.0f;
  // 24 frames of 1/60 s make 0.4 s. The rotation can swing both ways, so the largest absolute
  // value is kept over the run instead of one sample.
  for (int i = 0; i < 24; ++i) {
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    largest = std::max(largest, std::abs(camera.mainCamera().rotation()));
  }
  EXPECT_GT(largest, 0.0f);
  EXPECT_LE(largest, 1.0f + 1e-4f);
}

// Opponent activity needs the published services (for the player's nearest opponent).
class CameraActivityTest : public ShellFixture {
 protected:
  void SetUp() override {
    // Runs first because controller, read on the next line, comes from the base fixture.
    ShellFixture::SetUp();
    camera = controller->service->cameraService;
    entities = controller->service->entityService;
    profile().InitGameData(5, 1, 6);
  }
  GameEntity* Opponent(engine::Vector2 p) { return entities->CreateAIEntity(p, 1, 1); }
  engine::ecs::Group& ais() { return *Contexts::sharedInstance().game.GetGroup(GameMatcher::AI()); }

  CameraService* camera = nullptr;
  EntityService* entities = nullptr;
};

// Counts replacements of Active.
class ActiveReplacements : public engine::ecs::IGroupObserver {
 public:
  // Adds and removals stay uncounted, so Active being removed and added again would not show in
  // count.
  void OnEntityAdded(engine::ecs::Group&, engine::ecs::Entity&, int,
                     engine::ecs::IComponent*) override {}
  void OnEntityRemoved(engine::ecs::Group&, engine::ecs::Entity&, int,
                       engine::ecs::IComponent*) override {}
  void OnEntityUpdated(engine::ecs::Group&, engine::ecs::Entity&, int, engine::ecs::IComponent*,
                       engine::ecs::IComponent*) override {
    ++count;
  }
  int count = 0;
};

TEST_F(CameraActivityTest, OpponentsWithinTheRenderDistanceWakeOthersSleep) {
  camera->cameraLookAtPosition = {0, 0};
  // Measured from the look-at point at the origin, the three stand at 20, 20.01 and 500 units: on
  // the limit, just past it and far beyond it.
  GameEntity* atEdge = Opponent({20, 0});
  GameEntity* beyond = Opponent({20.01f, 0});
  GameEntity* nearest = Opponent({500, 0});
  entities->playerNearestAI = nearest;
  camera->UpdateCameraRoundEntities(ais());
  EXPECT_TRUE(atEdge->active()->value);
  EXPECT_FALSE(beyond->active()->value);
  EXPECT_TRUE(nearest->active()->value) << "the player's nearest opponent wakes wherever it is";

  ActiveReplacements replaced;
  engine::ecs::Group* active = Contexts::sharedInstance().game.GetGroup(GameMatcher::Active());
  // Attached after the first pass, so the initial Active values are not counted.
  active->AddObserver(&replaced);
  camera->UpdateCameraRoundEntities(ais());
  EXPECT_EQ(replaced.count, 0) << "Active is replaced only when it changes";
  // atEdge is now 980 units away and flips to false. beyond was asleep already, and nearest stays
  // awake as the player's nearest opponent, which leaves one replacement.
  camera->cameraLookAtPosition = {1000, 0};
  camera->UpdateCameraRoundEntities(ais());
  EXPECT_EQ(replaced.count, 1);  // atEdge goes to sleep; the others keep their values
  EXPECT_FALSE(atEdge->active()->value);
  // The group outlives this test body while replaced is a local, so the observer has to be
  // detached before it goes out of scope.
  active->RemoveObserver(&replaced);
}

TEST_F(CameraActivityTest, TheGlideTakesOneSecondThenStartsPlay) {
  // This camera comes from the running services and glides on the shared manager, so that is the
  // one to advance.
  engine::TweenManager& tweens = engine::TweenManager::Shared();
  camera->mainCamera().SetPosition({0, 0});
  camera->isShake = true;
  camera->TweenFollow({10, 0});
  EXPECT_FALSE(camera->isShake);
  // The look-at point jumps to the target at once; the camera itself catches up over the glide.
  EXPECT_EQ(camera->cameraLookAtPosition, (engine::Vector2{10, 0}));
  tweens.Update(0.5f, 0.5f);
  float x = camera->mainCamera().position().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, 10.0f);
  EXPECT_NE(controller->gameState(), GameState::PLAYING);
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(camera->mainCamera().position(), (engine::Vector2{10, 0}));
  EXPECT_EQ(controller->gameState(), GameState::PLAYING);
}

}  // namespace
