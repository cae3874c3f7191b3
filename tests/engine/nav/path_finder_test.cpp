/*
 * Checks the path service from request to answer, with the search done either at once or on a
 * worker thread. A PathRequester hands a request to the PathFinder, Settle waits until the
 * searching is over, and DeliverCompleted then calls the callbacks on the thread that called it.
 * Path objects come from a pool and return to it unless the callback claims them. The tests follow
 * that order in both modes, so they don't depend on how fast the worker is.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "common/arena_fixture.h"
#include "engine/core/error.h"
#include "engine/nav/path_finder.h"
#include "engine/nav/path_requester.h"
#include "nav_test_support.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// What a requester's user saw: every path handed to it, and whether it failed. Every answer
// must reach it on the thread that made the request, whichever thread searched.
struct Answers {
  std::vector<Path*> paths;
  std::vector<bool> failed;
  // Failure and size are copied during the callback, because an unclaimed path goes back to the
  // pool and a later request may fill it again. Reading through the stored pointers is sound only
  // until then.
  std::vector<std::size_t> sizes;
  // Taken when the object is built, so an Answers has to be created on the thread that makes the
  // requests.
  std::thread::id requestingThread = std::this_thread::get_id();

  // The callback holds this object's address, so the object must stay in place until the answer
  // has been delivered or dropped.
  PathCallback Record() {
    return [this](Path* p) {
      EXPECT_EQ(std::this_thread::get_id(), requestingThread);
      paths.push_back(p);
      failed.push_back(p->Failed());
      sizes.push_back(p->Waypoints().size());
    };
  }
};

class NavPathFinderTest : public ::testing::TestWithParam<PathFinderMode> {
 protected:
  void SetUp() override {
    arena_ = tankarena_test::BuildClassicArena(world_);
    finder_ = std::make_unique<PathFinder>(GetParam());
    finder_->Scan(world_, tankarena_test::ClassicGridSettings(arena_, 0.5f));
  }
  // Waits for the searches without delivering anything. On a timeout ASSERT_TRUE leaves just this
  // helper; the calling test goes on with the failure recorded.
  void Settle() { ASSERT_TRUE(finder_->WaitUntilSearched(5s)); }

  PhysicsWorld world_;
  tankarena_test::ArenaFixture arena_;
  // Declared last and so destroyed first, before the world it scanned. Rescan takes no world and
  // has to go back to that one.
  std::unique_ptr<PathFinder> finder_;
};

TEST_P(NavPathFinderTest, AnswersArriveOnlyInDeliverCompleted) {
  PathRequester requester(*finder_);
  Answers answers;
  requester.StartPath({-50, -50}, {50, 50}, answers.Record());
  EXPECT_FALSE(requester.IsDone());
  Settle();
  // This holds in synchronous mode too, where the search is already over when StartPath returns:
  // the answer still waits for delivery.
  EXPECT_TRUE(answers.paths.empty());
  finder_->DeliverCompleted();
  ASSERT_EQ(answers.paths.size(), 1u);
  EXPECT_FALSE(answers.failed[0]);
  EXPECT_GE(answers.sizes[0], 2u);
  EXPECT_TRUE(requester.IsDone());
  finder_->DeliverCompleted();
  EXPECT_EQ(answers.paths.size(), 1u);
}

TEST_P(NavPathFinderTest, UnreachableEndGivesAnErrorPath) {
  // Seal a pocket of the arena: the end inside it cannot be reached.
  WalkableGrid grid = *finder_->Grid();
  // Blocks the 16 border nodes of a 5 by 5 square, corners included, leaving nine open nodes
  // inside. The end is on open ground there, so it isn't snapped to a node outside the pocket.
  for (int x = 100; x <= 104; ++x) {
    for (int y = 100; y <= 104; ++y) {
      if (x == 100 || x == 104 || y == 100 || y == 104) grid.SetWalkable(x, y, false);
    }
  }
  finder_->SetGrid(std::move(grid));
  PathRequester requester(*finder_);
  Answers answers;
  requester.StartPath({-50, -50}, {42.5f, 42.5f}, answers.Record());
  Settle();
  finder_->DeliverCompleted();
  ASSERT_EQ(answers.paths.size(), 1u);
  EXPECT_TRUE(answers.failed[0]);
  EXPECT_EQ(answers.sizes[0], 0u);
}

TEST_P(NavPathFinderTest, CancelledReplacedAndRemovedCallbacksAreNeverCalled) {
  PathRequester cancelled(*finder_);
  PathRequester replaced(*finder_);
  PathRequester removed(*finder_);
  Answers a;
  Answers b;
  Answers c;
  cancelled.StartPath({-50, -50}, {50, 50}, a.Record());
  cancelled.CancelCurrentRequest();
  EXPECT_TRUE(cancelled.IsDone());
  replaced.StartPath({-50, -50}, {50, 50}, b.Record());
  Answers newer;
  // A requester has one current request: starting another replaces the first, whose callback is
  // then never called.
  replaced.StartPath({-50, 50}, {50, -50}, newer.Record());
  const PathRequester::CallbackId id = removed.StartPath({-50, -50}, {50, 50}, c.Record());
  removed.RemoveCallback(id);
  Settle();
  finder_->DeliverCompleted();
  EXPECT_TRUE(a.paths.empty());
  EXPECT_TRUE(b.paths.empty());
  EXPECT_TRUE(c.paths.empty());
  ASSERT_EQ(newer.paths.size(), 1u);
  EXPECT_EQ(newer.paths[0]->RequestedStart(), (Vector2{-50, 50}));
  // Every unanswered path went back to the pool; the answered one too (nobody claimed it).
  EXPECT_EQ(finder_->PathsPooled(), finder_->PathsCreated());
  EXPECT_EQ(finder_->Outstanding(), 0u);
}

TEST_P(NavPathFinderTest, ARequesterDestroyedWhileWaitingIsForgotten) {
  Answers answers;
  {
    // Leaving this block destroys the requester with its request still unanswered. The answers
    // object lives outside it, so a wrong late call would be recorded instead of writing to a dead
    // object.
    PathRequester shortLived(*finder_);
    shortLived.StartPath({-50, -50}, {50, 50}, answers.Record());
  }
  Settle();
  finder_->DeliverCompleted();
  EXPECT_TRUE(answers.paths.empty());
  EXPECT_EQ(finder_->PathsPooled(), 1u);
}

TEST_P(NavPathFinderTest, PathsAreClaimedByTheirUserAndReusedAfterRelease) {
  PathRequester requester(*finder_);
  Path* kept = nullptr;
  int owner = 0;
  requester.StartPath({-50, -50}, {50, 50}, [&](Path* p) {
    // Claiming has to happen inside the callback, since an unclaimed path is back in the pool once
    // delivery is over. The address of owner serves purely as a token that Release must present
    // again.
    p->Claim(&owner);
    kept = p;
  });
  Settle();
  finder_->DeliverCompleted();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(finder_->PathsPooled(), 0u);  // claimed: not in the pool
  const std::vector<Vector2> first = kept->Waypoints();

  // A second path while the first is held is a different object.
  Path* second = nullptr;
  requester.StartPath({-50, 50}, {50, -50}, [&](Path* p) { second = p; });
  Settle();
  finder_->DeliverCompleted();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, kept);
  EXPECT_EQ(kept->Waypoints(), first);  // untouched while claimed
  EXPECT_EQ(finder_->PathsCreated(), 2u);

  // An owner can hold a path just once, and only the holder may give it back; both mistakes throw
  // and leave the claim as it was.
  EXPECT_THROW(kept->Claim(&owner), Error);
  int stranger = 0;
  EXPECT_THROW(kept->Release(&stranger), Error);
  kept->Release(&owner);
  // The second path was never claimed and went back by itself; this release adds the first.
  EXPECT_EQ(finder_->PathsPooled(), 2u);

  // The next requests reuse pooled paths: no new objects.
  for (int i = 0; i < 5; ++i) {
    requester.StartPath({-50, -50}, {10.0f * i - 20, 50}, [](Path*) {});
    Settle();
    finder_->DeliverCompleted();
  }
  EXPECT_EQ(finder_->PathsCreated(), 2u);
}

TEST_P(NavPathFinderTest, ACallbackMayStartTheNextRequest) {
  PathRequester requester(*finder_);
  int answered = 0;
  // The callback passes itself on, so it needs a named PathCallback that it can capture by
  // reference, and that must outlive the last delivery.
  PathCallback again = [&](Path* p) {
    ++answered;
    EXPECT_FALSE(p->Failed());
    if (answered < 3) requester.StartPath({-50, -50}, {50, 50}, again);
  };
  requester.StartPath({-50, -50}, {50, 50}, again);
  for (int frame = 0; frame < 3; ++frame) {
    Settle();
    finder_->DeliverCompleted();
    // A request made inside a callback is answered by the next DeliverCompleted, not the running
    // one, even when its search is already done. Otherwise a callback that keeps asking could hold
    // up the frame.
    EXPECT_EQ(answered, frame + 1);
  }
}

TEST_P(NavPathFinderTest, ManyRequestersEachGetTheirOwnAnswerInRequestOrder) {
  constexpr int kTanks = 11;
  std::vector<std::unique_ptr<PathRequester>> requesters;
  std::vector<int> order;
  // The fixed seed makes each run ask for the same ends.
  tankarena_test::FixtureRandom random{7};
  std::vector<Vector2> ends;
  for (int i = 0; i < kTanks; ++i) {
    requesters.push_back(std::make_unique<PathRequester>(*finder_));
    const Vector2 end{random.Next(-55, 55), random.Next(-55, 55)};
    ends.push_back(end);
    // The index and end are captured by value because they are gone by the time the answer is
    // delivered.
    requesters.back()->StartPath({-55, -55}, end, [&order, i, end](Path* p) {
      order.push_back(i);
      EXPECT_EQ(p->RequestedEnd(), end);
    });
  }
  Settle();
  finder_->DeliverCompleted();
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kTanks));
  for (int i = 0; i < kTanks; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// One requester asks again and again faster than the worker searches: the waiting requests it
// replaced are never searched (in the synchronous mode every request is searched at once), only
// its newest one is answered, and another requester's request in between is not touched.
TEST_P(NavPathFinderTest, ReplacedRequestsWaitingForTheWorkerAreDropped) {
  PathRequester busy(*finder_);
  PathRequester other(*finder_);
  Answers busyAnswers;
  Answers otherAnswers;
  constexpr int kRequests = 200;
  for (int i = 0; i < kRequests; ++i) {
    busy.StartPath({-55, -55}, {55, 55.0f - 0.25f * static_cast<float>(i)}, busyAnswers.Record());
    // Comes in after request 100 of the 200, so later replacements by the busy requester must pass
    // over it.
    if (i == kRequests / 2) other.StartPath({55, -55}, {-55, 55}, otherAnswers.Record());
  }
  Settle();
  finder_->DeliverCompleted();
  ASSERT_EQ(busyAnswers.paths.size(), 1u);
  // The last request has i = 199, so its end is y = 55 - 49.75 = 5.25.
  EXPECT_EQ(busyAnswers.paths[0]->RequestedEnd(), (Vector2{55, 55.0f - 0.25f * (kRequests - 1)}));
  EXPECT_FALSE(busyAnswers.failed[0]);
  ASSERT_EQ(otherAnswers.paths.size(), 1u);
  EXPECT_FALSE(otherAnswers.failed[0]);
  if (GetParam() == PathFinderMode::Threaded) {
    EXPECT_GT(finder_->RequestsDropped(), 0u);
  } else {
    EXPECT_EQ(finder_->RequestsDropped(), 0u);
  }
  EXPECT_EQ(finder_->PathsPooled(), finder_->PathsCreated());
  EXPECT_EQ(finder_->Outstanding(), 0u);
}

TEST_P(NavPathFinderTest, RescanSeesNewObstacles) {
  PathRequester requester(*finder_);
  std::vector<Vector2> before;
  std::vector<Vector2> after;
  // The waypoints are copied out, as the path itself is reused for the second request.
  requester.StartPath({-50, -55}, {-50, -5}, [&](Path* p) { before = p->Waypoints(); });
  Settle();
  finder_->DeliverCompleted();
  ASSERT_EQ(before.size(), 2u);  // open ground: straight
  BodyDef def;
  def.position = {-50, -30};
  // The box reaches 8 and 1 to each side of (-50, -30), which gives the rectangle from (-58, -31)
  // to (-42, -29) checked below, right across the straight path.
  world_.AddBox(world_.CreateBody(def), {8, 1}, {}, 0.0f, {"Block"});
  // The grid is a snapshot of the world, so a new body stays unknown to the search until this
  // call.
  finder_->Rescan();
  requester.StartPath({-50, -55}, {-50, -5}, [&](Path* p) { after = p->Waypoints(); });
  Settle();
  finder_->DeliverCompleted();
  EXPECT_GE(after.size(), 3u);
  EXPECT_FALSE(testing_support::PathEntersAny(after, {{{-58, -31}, {-42, -29}}}));
}

INSTANTIATE_TEST_SUITE_P(Nav, NavPathFinderTest,
                         ::testing::Values(PathFinderMode::Synchronous, PathFinderMode::Threaded),
                         [](const auto& param) {
                           // gtest puts this text into the test names, where it must be unique and
                           // made of letters, digits or underscores.
                           return param.param == PathFinderMode::Threaded ? "Threaded"
                                                                          : "Synchronous";
                         });

TEST(NavPathFinderSyncTest, SearchesBeforeAnyScanFail) {
  PathFinder finder(PathFinderMode::Synchronous);
  PathRequester requester(finder);
  bool failed = false;
  requester.StartPath({0, 0}, {1, 1}, [&](Path* p) { failed = p->Failed(); });
  // No wait is needed, as the synchronous finder has dealt with the request inside StartPath.
  // Without a grid the requester still gets its answer, in the form of a failed path.
  finder.DeliverCompleted();
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace engine
