#include <gtest/gtest.h>

#include "engine/nav/path.h"
#include "engine/nav/walkable_grid.h"
#include "engine/scene/scene_object.h"
#include "engine/world/path_seeker.h"
#include "world_fixture.h"

using engine::Vector2;
using testing_support::WorldFixture;

namespace {

// An open 20 x 20 grid, so any two points are connected.
void OpenGrid(engine::World& world) {
  world.paths().SetGrid(engine::WalkableGrid({-10, -10}, 1.0f, 20, 20));
}

}  // namespace

// The requester appears when the object first goes live, survives hiding (which cancels the
// outstanding request, so no answer reaches a hidden object) and is the same object afterwards.
TEST_F(WorldFixture, PathSeekerCancelsWhenHiddenAndKeepsItsRequester) {
  OpenGrid(*world);
  engine::SceneObject* tank = Make("tank");
  auto* seeker = tank->AddBehaviour<engine::PathSeeker>();
  engine::PathRequester* requester = seeker->requester();
  ASSERT_NE(requester, nullptr);

  int answers = 0;
  requester->StartPath({0, 0}, {5, 5}, [&](engine::Path* p) {
    EXPECT_FALSE(p->Failed());
    ++answers;
  });
  tank->SetActive(false);
  loop.RunFrame();
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(requester->IsDone());

  tank->SetActive(true);
  EXPECT_EQ(seeker->requester(), requester);
  requester->StartPath({0, 0}, {5, 5}, [&](engine::Path*) { ++answers; });
  loop.RunFrame();
  EXPECT_EQ(answers, 1);
}

// A world torn down before the object leaves the seeker without a requester, and destroying the
// object afterwards touches nothing of the gone path finder.
TEST_F(WorldFixture, PathSeekerOutlivesItsWorldSafely) {
  OpenGrid(*world);
  engine::SceneObject* tank = Make("tank");
  auto* seeker = tank->AddBehaviour<engine::PathSeeker>();
  seeker->requester()->StartPath({0, 0}, {3, 3}, [](engine::Path*) { FAIL(); });
  world.reset();
  EXPECT_EQ(seeker->requester(), nullptr);
  tank->Destroy();
  loop.RunFrame();
}
