// The simulated ad networks as their clients see them.
#include "engine/adsim/ad_sim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/adsim/sim_admob.h"
#include "engine/adsim/sim_audience_network.h"
#include "engine/adsim/sim_unity_ads.h"
#include "engine/core/frame_loop.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace {

using namespace engine::adsim;

TEST(AdOverlayTest, CloseRulesPerKind) {
  struct Case {
    AdKind kind;
    double watched;
    bool closes;
    AdEnd end;
  };
  // An interstitial can be closed from 5 seconds on and then counts as completed, even though the
  // ad runs for 15. A rewarded ad can be closed at once, but ends as skipped until the full 15
  // seconds are watched. The end in the 4.9 row is not compared, because that close is refused.
  const Case cases[] = {
      {AdKind::Interstitial, 4.9, false, AdEnd::Completed},
      {AdKind::Interstitial, 5.0, true, AdEnd::Completed},
      {AdKind::Rewarded, 0.5, true, AdEnd::Skipped},
      {AdKind::Rewarded, 14.9, true, AdEnd::Skipped},
      {AdKind::Rewarded, 15.0, true, AdEnd::Completed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watched);
    AdOverlay overlay;
    std::vector<AdEnd> ends;
    ASSERT_TRUE(overlay.Begin(c.kind, "Unity", 15.0, [&](AdEnd e) { ends.push_back(e); }));
    // The refused call must also leave the running ad's length alone. Had its 1.0 seconds taken
    // over, the rewarded row at 14.9 would end as completed instead of skipped.
    EXPECT_FALSE(overlay.Begin(c.kind, "Admob", 1.0, nullptr)) << "one at a time";
    overlay.Advance(c.watched);
    EXPECT_EQ(overlay.Close(), c.closes);
    if (c.closes) {
      // Read straight after Close, so the handler has to run inside that call, and exactly once.
      EXPECT_EQ(ends, (std::vector<AdEnd>{c.end}));
      EXPECT_FALSE(overlay.active());
      EXPECT_FALSE(overlay.Close()) << "nothing left to close";
    } else {
      EXPECT_TRUE(ends.empty());
      EXPECT_TRUE(overlay.active());
    }
  }
}

TEST(AdOverlayTest, WindowInputAndHeadlessAutoClose) {
  AdOverlay overlay;
  int ended = 0;
  // Only skipped ends are counted. No time is advanced for this ad, so closing it at 0 of 10
  // seconds has to be a skip.
  overlay.Begin(AdKind::Rewarded, "Admob", 10.0, [&](AdEnd e) { ended += e == AdEnd::Skipped; });
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.x = 10;
  click.button.y = 700;
  EXPECT_TRUE(overlay.HandleEvent(click, 1280, 720)) << "taken, but not on the button";
  EXPECT_TRUE(overlay.active());
  // The button's place is worked out from the window size, so the size given here must match the
  // one passed to HandleEvent. Aiming at the centre keeps the click inside whatever the exact
  // layout.
  SDL_Rect button = AdOverlay::CloseButton(1280, 720);
  click.button.x = button.x + button.w / 2;
  click.button.y = button.y + button.h / 2;
  EXPECT_TRUE(overlay.HandleEvent(click, 1280, 720));
  EXPECT_FALSE(overlay.active());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(overlay.HandleEvent(click, 1280, 720)) << "nothing up: the game gets it";

  // A second ad on the same overlay, which shows that closing leaves it ready for reuse; Escape
  // then has to act like the close button and bring the count to 2.
  overlay.Begin(AdKind::Rewarded, "Admob", 10.0, [&](AdEnd e) { ended += e == AdEnd::Skipped; });
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  overlay.HandleEvent(escape, 1280, 720);
  EXPECT_EQ(ended, 2);

  int completed = 0;
  // With auto-close on, the ad ends by itself at its full length. At 5.9 seconds this interstitial
  // is already past the 5 second closing point yet must stay up until 6.0.
  overlay.SetAutoClose(true);
  overlay.Begin(AdKind::Interstitial, "Unity", 6.0, [&](AdEnd e) { completed += e == AdEnd::Completed; });
  overlay.Advance(5.9);
  EXPECT_TRUE(overlay.active());
  overlay.Advance(0.1);
  EXPECT_FALSE(overlay.active());
  EXPECT_EQ(completed, 1);
}

TEST(AdSimSettingsTest, ReadsSharedAndPerNetworkKeysAndRefusesBadOnes) {
  AdSimSettings s;
  std::string error;
  // Top-level keys apply to the three networks, and a network's own section overrides them: Unity
  // takes fill 0 from its section but keeps the shared latency of 0.2. The unknown key "other" is
  // tolerated.
  ASSERT_TRUE(AdSimSettings::FromJson(nlohmann::json::parse(R"({"seed":9,"fill":0.5,
      "latency":[0.2,0.4],"Unity":{"fill":0,"rewardedSeconds":3},"other":1})"),
                                      s, error))
      << error;
  EXPECT_EQ(s.seed, 9u);
  EXPECT_DOUBLE_EQ(s.admob.fill, 0.5);
  EXPECT_DOUBLE_EQ(s.facebook.latencyMax, 0.4);
  EXPECT_DOUBLE_EQ(s.unity.fill, 0.0);
  EXPECT_DOUBLE_EQ(s.unity.rewardedSeconds, 3.0);
  EXPECT_DOUBLE_EQ(s.unity.latencyMin, 0.2) << "shared keys reach every network";

  // Covers a root that is not an object, numbers out of range or of the wrong type, a latency pair
  // that is reversed or too short, a negative seed, and a network section that is not an object.
  const char* bad[] = {R"([])",
                       R"({"fill":1.5})",
                       R"({"fill":"all"})",
                       R"({"latency":[2,1]})",
                       R"({"latency":[1]})",
                       R"({"seed":-1})",
                       R"({"Admob":{"showFailure":-0.1}})",
                       R"({"Facebook":3})",
                       R"({"expireSeconds":-5})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    AdSimSettings kept;
    // A value that no row sets, so a settings object reset or partly overwritten by a failed read
    // would show up.
    kept.admob.fill = 0.25;
    error.clear();
    EXPECT_FALSE(AdSimSettings::FromJson(nlohmann::json::parse(text), kept, error));
    EXPECT_FALSE(error.empty());
    EXPECT_DOUBLE_EQ(kept.admob.fill, 0.25) << "left as it was";
  }
}

TEST(AdSimTest, TimersRunInDueOrderAndNeverInTheUpdateThatSetThem) {
  AdSim sim;
  std::vector<int> order;
  // Set before the 1.0 timer but due after it, so running the timers in the order they were set
  // would fail the check.
  sim.After(2.0, [&] { order.push_back(2); });
  sim.After(1.0, [&] {
    order.push_back(1);
    // Due at once, but set while Update is running, so it has to wait for the next Update even
    // though that one is only 0.01 long.
    sim.After(0.0, [&] { order.push_back(3); });
  });
  // Due between the two timers that do run; without the cancel, 99 would stand between 1 and 2.
  auto cancelled = sim.After(1.5, [&] { order.push_back(99); });
  EXPECT_TRUE(sim.Cancel(cancelled));
  sim.Update(5.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  sim.Update(0.01);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The same seed fills the same loads.
TEST(AdSimTest, FillsFollowTheSeed) {
  // Builds a new simulator for each call, so that the 32 draws start from the seed and not from
  // where an earlier sequence stopped.
  auto draws = [](std::uint64_t seed) {
    AdSimSettings s;
    s.seed = seed;
    AdSim sim(s);
    std::vector<bool> fills;
    for (int i = 0; i < 32; ++i) fills.push_back(sim.Chance() < 0.5);
    return fills;
  };
  EXPECT_EQ(draws(3), draws(3));
  EXPECT_NE(draws(3), draws(4));
}

TEST(SimAdmobTest, ReportsArriveOnTheLibrarysOwnThread) {
  AdSimSettings s;
  // Equal bounds pin the delay to exactly 1 second, and a fill of 1 rules out an empty answer, so
  // the test does not depend on the seed.
  s.admob.latencyMin = s.admob.latencyMax = 1.0;
  s.admob.fill = 1.0;
  AdSim sim(s);
  AdSim::InstallShared(&sim);
  // Atomic because the callback writes them on the report thread while the test reads them here.
  std::atomic<int> loaded{0};
  std::atomic<bool> offMainThread{false};
  {
    // The inner block destroys the ad while the shared simulator is still installed.
    SimAdmobInterstitialAd ad("unit");
    ad.OnAdLoaded = [&] {
      offMainThread = AdmobReportThread::Shared().OnThisThread();
      ++loaded;
    };
    ad.LoadAd({});
    // Half a second is short of the 1 second delay; the 0.6 further down brings the total to 1.1
    // and makes the load due. Drain comes before each check so that reports already handed to the
    // other thread are not missed.
    sim.Update(0.5);
    ASSERT_TRUE(AdmobReportThread::Shared().Drain());
    EXPECT_EQ(loaded, 0);
    sim.Update(0.6);
    ASSERT_TRUE(AdmobReportThread::Shared().Drain());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(offMainThread);
    EXPECT_TRUE(ad.IsLoaded());

    ad.LoadAd({});
    // Destroyed before the second load is due. The 2 seconds that follow would otherwise raise the
    // count to 2.
    ad.Destroy();  // reports still due are dropped
    sim.Update(2.0);
    ASSERT_TRUE(AdmobReportThread::Shared().Drain());
    EXPECT_EQ(loaded, 1);
  }
  AdSim::InstallShared(nullptr);
}

TEST(SimAudienceNetworkTest, CallbacksComeThroughTheRegisteredObjectAndAdsGoStale) {
  engine::Time time;
  engine::FrameLoop loop(time);
  engine::RoutineScheduler routines(time);
  engine::SceneManager scenes(routines);
  // Attaching both to the loop lets RunFrame drive the scene objects, which is how the registered
  // callbacks get delivered.
  routines.Attach(loop);
  scenes.Attach(loop);
  AdSimSettings s;
  s.facebook.latencyMin = s.facebook.latencyMax = 1.0;
  s.facebook.expireSeconds = 60.0;
  AdSim sim(s);
  AdSim::InstallShared(&sim);
  engine::SceneObject* object = scenes.CreateObject("AdManager");
  {
    SimAudienceRewardedVideoAd ad("placement");
    ad.Register(object);
    std::vector<std::string> calls;
    ad.RewardedVideoAdDidLoad = [&] { calls.push_back("load"); };
    ad.RewardedVideoAdDidClose = [&] { calls.push_back("close"); };
    ad.RewardedVideoAdActivityDestroyed = [&] { calls.push_back("destroyed"); };
    ad.LoadAd();
    sim.Update(1.0);
    EXPECT_TRUE(calls.empty()) << "waits for the object's frame";
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
    EXPECT_TRUE(ad.IsValid());
    // The ad loaded at 1 second and expires 60 seconds later, so this update lands right on the
    // limit, which already counts as stale.
    sim.Update(60.0);
    EXPECT_FALSE(ad.IsValid()) << "stale after the network's expiry";
    EXPECT_FALSE(ad.Show());

    // A stale ad can be loaded again on the same object, which adds the second "load" to the list.
    ad.LoadAd();
    sim.Update(1.0);
    loop.RunFrame();
    ASSERT_TRUE(ad.Show());
    sim.overlay().Close();  // closed early: no close, the activity just goes
    loop.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "load", "destroyed"}));
  }
  // The vector that the callbacks captured died with the block, so a callback still held by the
  // scene object would write to freed memory in this frame.
  loop.RunFrame();  // a disposed ad's callbacks are gone
  AdSim::InstallShared(nullptr);
}

TEST(SimUnityAdsTest, PlacementsLoadByThemselvesAndRetryUnfilledOnes) {
  AdSimSettings s;
  s.seed = 11;
  s.unity.latencyMin = s.unity.latencyMax = 1.0;
  s.unity.fill = 0.5;
  AdSim sim(s);
  AdSim::InstallShared(&sim);
  // The Unity state is static and outlives a test, so it is reset here and again at the end, to
  // keep placements from leaking between tests.
  SimUnityAds::Reset();
  SimUnityAds::Initialize("game", true);
  EXPECT_FALSE(SimUnityAds::IsReady("rewardedVideo"));
  sim.Update(1.0);
  EXPECT_TRUE(SimUnityAds::isInitialized());
  int waited = 0;
  // With a fill of 0.5 the first load may come back empty, so time moves on in steps until a retry
  // fills. The limit of 60 steps turns a placement that never fills into a failure instead of an
  // endless loop.
  while (!SimUnityAds::IsReady("rewardedVideo") && waited < 60) {
    sim.Update(1.0);
    ++waited;
  }
  ASSERT_TRUE(SimUnityAds::IsReady("rewardedVideo"));
  std::vector<SimShowResult> results;
  SimUnityAds::Show("rewardedVideo", {[&](SimShowResult r) { results.push_back(r); }});
  EXPECT_FALSE(SimUnityAds::IsReady("rewardedVideo")) << "used up by the show";
  // Closed with nothing watched, so the show reports Skipped; the unknown placement then reports
  // Failed, in that order.
  sim.overlay().Close();
  SimUnityAds::Show("nothing-here", {[&](SimShowResult r) { results.push_back(r); }});
  sim.Update(0.1);
  EXPECT_EQ(results, (std::vector<SimShowResult>{SimShowResult::Skipped, SimShowResult::Failed}));
  SimUnityAds::Reset();
  AdSim::InstallShared(nullptr);
}

}  // namespace
