// The mediation over the simulated networks: unit choice, retries and fail-over, the show rules,
// one outcome per show reaching the game, expiry and the thread hand-over.
#include <functional>
#include <memory>

#include "ads_fixture.h"
#include "engine/adsim/sim_audience_network.h"
#include "game/ads/ad_service.h"
#include "game/ads/admob_manager.h"
#include "game/ads/facebook_ad_manager.h"
#include "game/ads/unity_ad_manager.h"
#include "game/config/game_config.h"

namespace {

using ZUVUtility::AdEventArgs;
using ZUVUtility::AdManager;
using ZUVUtility::AdUnit;
using ZUVUtility::BaseAdManager;

// Fixing the clock here makes the date written into the stored configuration equal the date the
// manager reads, so a case cannot straddle midnight.
constexpr double kStart = 1'800'000'000;

// A fill of 1 makes a network answer loads with an advertisement and a fill of 0 makes them fail,
// so a case picks the failing network by its position: Sim(0, 1, 1) fails AdMob.
engine::adsim::AdSimSettings Sim(double admobFill, double facebookFill, double unityFill) {
  engine::adsim::AdSimSettings s;
  s.seed = 7;
  // Equal bounds leave no spread in the answer time, so a load takes one second and the waits
  // below can be worked out exactly.
  for (auto* n : {&s.admob, &s.facebook, &s.unity}) n->latencyMin = n->latencyMax = 1.0;
  s.admob.fill = admobFill;
  s.facebook.fill = facebookFill;
  s.unity.fill = unityFill;
  return s;
}

// A game with the ad manager started on a same-day cached configuration (so it sets up at
// once), and the game's ad service over it.
class Mediation {
 public:
  // The order matters. The clock is fixed before the date is taken from it, and both preference
  // keys are written before the manager is created and stepped, because it picks its configuration
  // up from them.
  Mediation(const std::string& config, engine::adsim::AdSimSettings sim) : world(sim) {
    engine::Clock::SetFixedTime(kStart);
    GameConfig::IsMobile = true;
    engine::Clock::Date today = engine::Clock::LocalDate();
    world.prefs.SetString("__ZUV_CONFIG_KEY", config);
    world.prefs.SetString("__ZUV_CONFIG_LAST_REQ",
                          AdManager::LongDateText(today.year, today.month, today.day));
    manager = world.CreateManager();
    // This has to come before the first step. With test mode still on, the set-up would swap
    // AdMob's unit ids for the test ones, and the event counts that look for ids such as a-iad
    // would find nothing.
    manager->TestMode = false;
    world.Step();
    // This is a non-fatal check because googletest's fatal assertions cannot be used in a
    // constructor; a failed set-up is reported and the case goes on.
    EXPECT_TRUE(manager->adsInitialized());
    ads = std::make_unique<ADService>(nullptr, &gameConfig);
  }
  // The service is released while the game still counts as mobile and the world is alive. IsMobile
  // is static, so leaving it true would carry over into later tests.
  ~Mediation() {
    ads.reset();
    GameConfig::IsMobile = false;
  }
  // Frames until `done` holds (at most `seconds`).
  bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
    // The condition is checked before a frame is run, so one that already holds costs no time. The
    // default of 30 s allows about 300 frames of 0.1 s.
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      world.Step(0.1);
    }
    // The last frame may be the one that fulfils the condition, so it is checked once more after
    // the time is up.
    return done();
  }

  // Declared first and so destroyed last; the manager is a plain pointer obtained from the world
  // and is not released here.
  AdsWorld world;
  AdManager* manager = nullptr;
  GameConfig gameConfig;
  std::unique_ptr<ADService> ads;
};

// Builds one member of the configuration object, to be wrapped in braces by the caller. Kind IAD
// with unit Admob/a-iad and the rule "max":0 gives
// "IAD":{"max":0,"adUnit":[{"network":"Admob","adUnitId":"a-iad"}]}. Nothing is escaped, so ids
// must not contain quotes or backslashes.
std::string Units(const std::string& kind, const std::vector<std::pair<std::string, std::string>>& u,
                  const std::string& rules = "") {
  // The comma is added only when there are rules, since one right after the opening brace would be
  // invalid JSON.
  std::string out = "\"" + kind + "\":{" + rules + (rules.empty() ? "" : ",") + "\"adUnit\":[";
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (i > 0) out += ",";
    out += R"({"network":")" + u[i].first + R"(","adUnitId":")" + u[i].second + "\"}";
  }
  return out + "]}";
}

// With the one-second latency a failing unit is asked three times, then reported once as
// LoadManyTimes, and the choice moves to the next configured unit, which may sit on another
// network or on the same adapter.
TEST(MediationTest, AUnitThatKeepsFailingIsGivenUpAndTheNextOneLoads) {
  struct Case {
    const char* name;
    std::string config;
    engine::adsim::AdSimSettings sim;
    std::string failingNetwork;
    std::string failingUnit;
    // Zero leaves the request and give-up counts unchecked, for a case whose first unit loads
    // straight away.
    int failingRequests;  // Request events of the failing unit
    const char* loadedNetwork;  // the network whose unit ends up loaded, "" for none
    bool rewarded;
  };
  const Case cases[] = {
      {"interstitial, AdMob to Unity",
       "{" + Units("IAD", {{"Admob", "a-iad"}, {"Unity", "video"}}) + "}", Sim(0, 1, 1), "Admob",
       "a-iad", 3, "Unity", false},
      {"interstitial, Audience Network to AdMob",
       "{" + Units("IAD", {{"Facebook", "f-iad"}, {"Admob", "a-iad"}}) + "}", Sim(1, 0, 1),
       "Facebook", "f-iad", 3, "Admob", false},
      {"interstitial, the next unit on the same adapter",
       "{" + Units("IAD", {{"Admob", "a-1"}, {"Admob", "a-2"}}) + "}", Sim(0, 1, 1), "Admob",
       "a-1", 3, "", false},
      {"rewarded, AdMob to Audience Network",
       "{" + Units("RAD", {{"Admob", "a-rad"}, {"Facebook", "f-rad"}}) + "}", Sim(0, 1, 1),
       "Admob", "a-rad", 3, "Facebook", true},
      {"the limit from the configuration",
       R"({"MAX_LOAD_TIMES":2,)" + Units("RAD", {{"Unity", "x"}, {"Facebook", "f-rad"}}) + "}",
       Sim(1, 0, 1), "Facebook", "f-rad", 0, "Unity", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mediation m(c.config, c.sim);
    const char* kind = c.rewarded ? "\"Type\":\"RAD\"" : "\"Type\":\"IAD\"";
    // The result is dropped on purpose: in the case with two AdMob units nothing ever loads, and
    // the wait simply uses up its 20 s. GetBestADManager takes true for interstitials, hence the
    // negated flag.
    m.RunUntil([&] {
      BaseAdManager* best = m.manager->GetBestADManager(!c.rewarded);
      return best != nullptr;
    }, 20);
    // Two more seconds are twice the load latency, so a request beyond the limit would have time
    // to appear and spoil the exact count.
    m.world.Run(2);
    int requests = AdsWorld::CountAdEvents(
        "MyEvent_AdvertisementRequest",
        {kind, "\"AdUnitID\":\"" + c.failingUnit + "\"", "\"Status\":\"Request\""});
    int givenUp = AdsWorld::CountAdEvents(
        "MyEvent_AdvertisementRequest",
        {kind, "\"AdUnitID\":\"" + c.failingUnit + "\"", "\"Status\":\"LoadManyTimes\""});
    if (c.failingRequests > 0) {
      EXPECT_EQ(requests, c.failingRequests);
      EXPECT_EQ(givenUp, 1);
    }
    BaseAdManager* best = m.manager->GetBestADManager(!c.rewarded);
    if (*c.loadedNetwork == '\0') {
      EXPECT_EQ(best, nullptr);
      // Both units given up: nothing is chosen again.
      EXPECT_EQ(m.manager->GetBestIAD(nullptr), nullptr);
      // The limit applies per unit and not per adapter: a-2 gets three attempts of its own after
      // a-1 has used its three, although one AdMob adapter serves both.
      EXPECT_EQ(AdsWorld::CountAdEvents("MyEvent_AdvertisementRequest",
                                        {"\"AdUnitID\":\"a-2\"", "\"Status\":\"Request\""}),
                3);
    } else {
      ASSERT_NE(best, nullptr);
      EXPECT_EQ(best->Network(), c.loadedNetwork);
    }
  }
}

// Network names are matched with their case, so "admob" finds no adapter. The valid Unity unit
// behind it is not tried either, because moving on is a reaction to failed loads and no load ever
// starts.
TEST(MediationTest, AFirstUnitOfAnUnknownNetworkLoadsNothingOfThatKind) {
  Mediation m("{" + Units("IAD", {{"admob", "lower-case"}, {"Unity", "video"}}) + "}",
              Sim(1, 1, 1));
  m.world.Run(5);
  EXPECT_TRUE(m.manager->adapters().empty());
  EXPECT_FALSE(m.manager->CanShowIAD());
}

// Among loaded units the highest sortIndex wins, whatever order the adapters were created in. An
// unloaded unit is passed over even with a higher index: Admob at 0 loaded beats Unity at 1 not
// loaded.
TEST(MediationTest, TheLoadedUnitLatestInTheConfigurationIsShown) {
  struct Slot {
    const char* network;
    int sortIndex;
    bool loaded;
  };
  struct Case {
    std::vector<Slot> slots;  // in adapter creation order
    const char* chosen;       // "" for none
  };
  const Case cases[] = {
      {{{"Admob", 0, true}, {"Unity", 1, true}}, "Unity"},
      {{{"Admob", 1, true}, {"Unity", 0, true}}, "Admob"},
      {{{"Admob", 0, true}, {"Unity", 1, false}}, "Admob"},
      {{{"Facebook", 2, false}, {"Admob", 0, false}}, ""},
      {{{"Unity", 1, true}, {"Admob", 1, true}}, "Unity"},  // a tie keeps the earlier adapter
      {{{"Unity", 0, true}, {"Facebook", 2, true}, {"Admob", 1, true}}, "Facebook"},
  };
  for (const Case& c : cases) {
    Mediation m("{}", Sim(1, 1, 1));
    // Sized once before the loop, because the adapters keep pointers to the elements and a growing
    // vector would move them.
    std::vector<AdUnit> units(c.slots.size());
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      units[i].network = c.slots[i].network;
      units[i].sortIndex = c.slots[i].sortIndex;
      // Asking for a network creates its adapter, so the slot order becomes the adapter order,
      // which decides a tie: with Unity and then Admob both at 1, Unity stays chosen.
      BaseAdManager* adapter = m.manager->GetAdManager(c.slots[i].network);
      ASSERT_NE(adapter, nullptr);
      adapter->InitIAD(&units[i]);
      // The flag is set by hand on the unit the adapter points to, so the choice is tested without
      // a network load.
      units[i].isLoaded = c.slots[i].loaded;
    }
    BaseAdManager* best = m.manager->GetBestADManager(true);
    SCOPED_TRACE(c.chosen);
    if (*c.chosen == '\0') {
      EXPECT_EQ(best, nullptr);
    } else {
      ASSERT_NE(best, nullptr);
      EXPECT_EQ(best->Network(), c.chosen);
    }
    // The units are destroyed before the manager, so they are marked unloaded and detached here;
    // otherwise the adapters would be left with dangling pointers during the teardown.
    for (auto& unit : units) unit.isLoaded = false;
    for (BaseAdManager* a : m.manager->adapters()) a->InitIAD(nullptr);
  }
}

// The interstitial rules, evaluated against one interstitial that is always loaded.
TEST(MediationTest, InterstitialShowRules) {
  struct Case {
    const char* name;
    std::string rules;
    // Runs once the unit counts as loaded and before the first question; null means the case needs
    // no preparation.
    std::function<void(AdManager&)> before;
    std::vector<bool> answers;  // successive CanShowIAD answers
  };
  // A show is refused once the count exceeds max, so with max 0 a count of 0 passes and a count of
  // 1 does not, while -1 lifts the limit. The warm-up ends on the exact second: 29 of 30 is
  // refused and 30 is allowed.
  const Case cases[] = {
      {"three chances refused first", R"("startFromTimes":3)", nullptr,
       {false, false, false, true, true}},
      {"max 0: one show", R"("max":0)", [](AdManager& a) { a.iadShowCount = 1; }, {false}},
      {"max 0 before any close", R"("max":0)", nullptr, {true}},
      {"max -1: no limit", R"("max":-1)", [](AdManager& a) { a.iadShowCount = 1000; }, {true}},
      {"warm-up seconds not over", R"("startFromSeconds":30)",
       [](AdManager&) { engine::Clock::SetOffset(29); }, {false}},
      {"warm-up seconds over", R"("startFromSeconds":30)",
       [](AdManager&) { engine::Clock::SetOffset(30); }, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The unit list is empty, so no network load interferes, and the rules are still read from the
    // configuration.
    Mediation m("{" + Units("IAD", {}, c.rules) + "}", Sim(1, 1, 1));
    AdUnit unit;
    unit.network = "Unity";
    BaseAdManager* adapter = m.manager->GetAdManager("Unity");
    adapter->InitIAD(&unit);
    unit.isLoaded = true;
    if (c.before) c.before(*m.manager);
    std::vector<bool> answers;
    // Asking has a side effect: with startFromTimes 3 each of the first three questions uses up
    // one chance and is refused, and the fourth passes. The number of calls must therefore match
    // the number of expected answers.
    for (std::size_t i = 0; i < c.answers.size(); ++i) answers.push_back(m.manager->CanShowIAD());
    EXPECT_EQ(answers, c.answers);
    unit.isLoaded = false;
    adapter->InitIAD(nullptr);
  }
}

// The same comparison as for interstitials: with max 2 a count of 2 is still allowed and 3 is
// refused. Without a max, 3 is allowed too.
TEST(MediationTest, RewardedVideosAreUnlimitedUnlessTheConfigurationSetsAMax) {
  for (const char* rules : {"", R"("max":2)"}) {
    SCOPED_TRACE(rules);
    Mediation m("{" + Units("RAD", {}, rules) + "}", Sim(1, 1, 1));
    AdUnit unit;
    unit.network = "Unity";
    BaseAdManager* adapter = m.manager->GetAdManager("Unity");
    adapter->InitRAD(&unit);
    unit.isLoaded = true;
    m.manager->radShowCount = 2;
    EXPECT_TRUE(m.manager->CanShowRAD());
    m.manager->radShowCount = 3;
    EXPECT_EQ(m.manager->CanShowRAD(), *rules == '\0');
    unit.isLoaded = false;
    adapter->InitRAD(nullptr);
  }
}

// What the game hears of a rewarded video on each network: exactly one outcome per request,
// whatever the network reports after it.
TEST(MediationTest, EachRewardedShowGivesTheGameOneOutcome) {
  struct Case {
    const char* network;
    const char* unit;
    bool watched;
    ADState outcome;
    // Grouped by kind and not by time, because the list it is compared with is rebuilt from
    // counts, Finish before Cancel.
    std::vector<std::string> showStatuses;  // show events after "Start"
    // Finish and Cancel both add to the manager's count, so a watched video counts twice on AdMob
    // and Unity, which report both, and once on Audience Network. The game still gets one outcome.
    std::uint32_t closesCounted;
  };
  const Case cases[] = {
      {"Admob", "a-rad", true, ADState::RAD_SUCCESS, {"Finish", "Cancel"}, 2},
      {"Admob", "a-rad", false, ADState::RAD_FAILD, {"Cancel"}, 1},
      {"Facebook", "f-rad", true, ADState::RAD_SUCCESS, {"Finish"}, 1},
      {"Facebook", "f-rad", false, ADState::RAD_FAILD, {"Cancel"}, 1},
      {"Unity", "rewardedVideo", true, ADState::RAD_SUCCESS, {"Finish", "Cancel"}, 2},
      {"Unity", "rewardedVideo", false, ADState::RAD_FAILD, {"Cancel"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + (c.watched ? " watched" : " closed early"));
    Mediation m("{" + Units("RAD", {{c.network, c.unit}}) + "}", Sim(1, 1, 1));
    ASSERT_TRUE(m.RunUntil([&] { return m.ads->RewardADEnabled(); }));
    std::vector<ADState> outcomes;
    m.ads->ShowRewardAD([&](ADState s) { outcomes.push_back(s); });
    EXPECT_TRUE(m.ads->adPlaying);
    ASSERT_TRUE(m.world.sim().overlay().active()) << "the advertisement is on screen";
    // The advertisement stays up for these two seconds, which shows that the outcome comes from
    // its end and not from its start.
    m.world.Run(2);
    EXPECT_TRUE(outcomes.empty()) << "nothing before the advertisement goes";
    if (c.watched) {
      m.world.sim().overlay().Finish();
    } else {
      EXPECT_TRUE(m.world.sim().overlay().Close()) << "a rewarded one closes at any time";
    }
    // Leaves time for a Cancel that follows a Finish. The comparison with a one-element vector
    // then fails if that second report also reached the game.
    m.world.Run(2);
    EXPECT_EQ(outcomes, (std::vector<ADState>{c.outcome}));
    EXPECT_FALSE(m.ads->adPlaying);
    EXPECT_FALSE(m.manager->IsRADPlaying());
    EXPECT_EQ(m.manager->radShowCount, c.closesCounted);
    std::vector<std::string> statuses;
    for (const char* s : {"Finish", "Cancel"}) {
      for (int i = 0; i < AdsWorld::CountAdEvents("MyEvent_AdvertisementShow",
                                                  {std::string("\"Status\":\"") + s + "\""});
           ++i)
        statuses.push_back(s);
    }
    EXPECT_EQ(statuses, c.showStatuses);
    // The next video loads after the close.
    EXPECT_TRUE(m.RunUntil([&] { return m.ads->RewardADEnabled(); }));
  }
}

// Close is refused after 4 s on screen and accepted after 5.1 s. Unlike a rewarded video, closing
// is the normal end here, so the outcome is IAD_CLOSE on all three networks.
TEST(MediationTest, AnInterstitialClosesOnlyAfterFiveSecondsAndReportsOnce) {
  for (const auto& [network, unit] : std::vector<std::pair<std::string, std::string>>{
           {"Admob", "a-iad"}, {"Facebook", "f-iad"}, {"Unity", "video"}}) {
    SCOPED_TRACE(network);
    Mediation m("{" + Units("IAD", {{network, unit}}) + "}", Sim(1, 1, 1));
    m.world.ShiftWallClock(41);  // past the game's own pause after start
    ASSERT_TRUE(m.RunUntil([&] { return m.ads->IADEnabled(); }));
    std::vector<ADState> outcomes;
    m.ads->ShowIAD([&](ADState s) { outcomes.push_back(s); });
    ASSERT_TRUE(m.world.sim().overlay().active());
    m.world.Run(4);
    EXPECT_FALSE(m.world.sim().overlay().Close()) << "too early to close";
    m.world.Run(1.1);
    EXPECT_TRUE(m.world.sim().overlay().Close());
    m.world.Run(1);
    EXPECT_EQ(outcomes, (std::vector<ADState>{ADState::IAD_CLOSE}));
    EXPECT_EQ(m.manager->iadShowCount, 1u);
    EXPECT_FALSE(m.ads->IADEnabled()) << "40 s pause after a show";
  }
}

// The ad is seen as loaded at most one 0.1 s frame late, so after 3599 s and another 0.5 s its age
// is still below 3600 s. One more second takes it past the hour.
TEST(MediationTest, ALoadedAdWaitingAnHourIsLoadedAgainExceptOnUnity) {
  struct Case {
    const char* network;
    const char* unit;
    bool rewarded;
    bool expires;
  };
  const Case cases[] = {
      {"Admob", "a-iad", false, true},   {"Admob", "a-rad", true, true},
      {"Facebook", "f-iad", false, true}, {"Facebook", "f-rad", true, true},
      {"Unity", "video", false, false},  {"Unity", "rewardedVideo", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + (c.rewarded ? " rewarded" : " interstitial"));
    engine::adsim::AdSimSettings sim = Sim(1, 1, 1);
    // With the network's own expiry at two hours, an Expire event after one hour can only come
    // from the adapter.
    sim.facebook.expireSeconds = 7200;  // the adapter's hour comes first
    Mediation m("{" + Units(c.rewarded ? "RAD" : "IAD", {{c.network, c.unit}}) + "}", sim);
    ASSERT_TRUE(m.RunUntil([&] { return m.manager->GetBestADManager(!c.rewarded) != nullptr; }));
    auto requests = [&] {
      return AdsWorld::CountAdEvents("MyEvent_AdvertisementRequest", {"\"Status\":\"Request\""});
    };
    int before = requests();
    // The hour is skipped in a single long frame; the short run after it gives the per-frame
    // checks ordinary frames to act in.
    m.world.Step(3599);
    m.world.Run(0.5);
    EXPECT_EQ(AdsWorld::CountAdEvents("MyEvent_AdvertisementChance", {"Expire"}), 0);
    m.world.Step(1);
    // Half a second is shorter than the load latency, so the new request is already counted while
    // its ad is still on the way. The wait at the end covers its arrival; on Unity the old ad is
    // still there and the wait ends at once.
    m.world.Run(0.5);
    EXPECT_EQ(AdsWorld::CountAdEvents("MyEvent_AdvertisementChance", {"\"Status\":\"Expire\""}),
              c.expires ? 1 : 0);
    EXPECT_EQ(requests(), before + (c.expires ? 1 : 0));
    EXPECT_TRUE(m.RunUntil([&] { return m.manager->GetBestADManager(!c.rewarded) != nullptr; }))
        << "loaded again";
  }
}

// Here the network's expiry of 100 s comes long before the adapter's hour, so the ad still looks
// loaded and its staleness shows when the network is asked.
TEST(MediationTest, AnAudienceNetworkAdNoLongerValidAtShowIsReloadedAndRefused) {
  engine::adsim::AdSimSettings sim = Sim(1, 1, 1);
  sim.facebook.expireSeconds = 100;
  Mediation m("{" + Units("RAD", {{"Facebook", "f-rad"}}) + "}", sim);
  ASSERT_TRUE(m.RunUntil([&] { return m.ads->RewardADEnabled(); }));
  m.world.Step(101);
  BaseAdManager* adapter = m.manager->GetAdManager("Facebook");
  EXPECT_FALSE(m.manager->CanShowRAD()) << "the network says the ad went stale";
  // Called on the adapter directly, past the manager's rules, to show that the adapter refuses a
  // stale ad by itself.
  EXPECT_FALSE(adapter->ShowRAD("UNSET"));
  EXPECT_FALSE(m.world.sim().overlay().active());
  // Two refusals in a row still report a single expiry.
  EXPECT_EQ(AdsWorld::CountAdEvents("MyEvent_AdvertisementChance", {"\"Status\":\"Expire\""}), 1);
  EXPECT_TRUE(m.RunUntil([&] { return m.manager->CanShowRAD(); })) << "a fresh one loads";
}

// A rewarded unit's failures add up over the run; an interstitial's start again after a load.
TEST(MediationTest, FailuresCountPerRunForRewardedAndInARowForInterstitials) {
  // The limit is three failures. Rewarded counts 1, keeps it through the load, then reaches 2 and
  // 3 and gives up. Interstitial counts 1, drops to 0 on the load, then reaches 2 and goes on.
  for (bool rewarded : {true, false}) {
    SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
    AdsWorld world;
    // The adapter stands alone without a manager, and the network's reports are made by calling
    // its handlers directly, so the sequence is exact.
    ZUVUtility::UnityAdManager adapter("Unity", "game", false);
    int givenUp = 0;
    (rewarded ? adapter.OnRADLoadedFaildHandler : adapter.OnIADLoadFaildHandler)
        .Subscribe([&](BaseAdManager*) { ++givenUp; });
    AdUnit unit;
    unit.network = "Unity";
    unit.adUnitId = "p";
    auto fail = [&] { rewarded ? adapter.OnRADLoadError("Failed") : adapter.OnIADLoadError("Failed"); };
    auto loaded = [&] { rewarded ? adapter.OnRADLoaded() : adapter.OnIADLoaded(); };
    auto closed = [&] { rewarded ? adapter.OnRADClosed() : adapter.OnIADClosed(); };
    rewarded ? adapter.InitRAD(&unit) : adapter.InitIAD(&unit);
    rewarded ? adapter.LoadRAD() : adapter.LoadIAD();
    fail();
    loaded();
    closed();  // shown and closed; the next load starts
    fail();
    EXPECT_EQ(givenUp, 0);
    fail();
    EXPECT_EQ(givenUp, rewarded ? 1 : 0);
    EXPECT_EQ(unit.tryLoadTimes, rewarded ? 3 : 2);
  }
}

TEST(MediationTest, AnIntervalDelaysTheShowableNoticeUntilItHasPassed) {
  engine::adsim::AdSimSettings sim = Sim(1, 1, 1);
  // Twenty seconds instead of one keep the moment the next ad is loaded well apart from the moment
  // the interval ends.
  sim.admob.latencyMin = sim.admob.latencyMax = 20.0;
  Mediation m("{" + Units("IAD", {{"Admob", "a-iad"}}, R"("interval":60)") + "}", sim);
  m.world.ShiftWallClock(41);
  ASSERT_TRUE(m.RunUntil([&] { return m.ads->IADEnabled(); }, 30));
  std::vector<double> admobNotices;
  // Subscribed after the first load, so its notice is not recorded and the list holds only what
  // follows the show.
  m.manager->OnADStateChange.Subscribe([&](const void*, const AdEventArgs& e) {
    if (e.Network == "Admob") admobNotices.push_back(m.world.real());
  });
  double shown = m.world.real();
  m.ads->ShowIAD([](ADState) {});
  // Finish ends the advertisement without the five seconds that Close insists on, so the show, the
  // close and the next request fall on nearly the same moment.
  m.world.sim().overlay().Finish();  // closed at once; the next load takes 20 s
  ASSERT_TRUE(m.RunUntil([&] { return !admobNotices.empty(); }, 30));
  // The second notice is due 40 s after the first, at 60 s from the show; 45 s covers it and would
  // also reveal a third one soon after.
  m.world.Run(45);
  ASSERT_EQ(admobNotices.size(), 2u);
  EXPECT_NEAR(admobNotices[0] - shown, 20.0, 0.5) << "loaded";
  EXPECT_NEAR(admobNotices[1] - admobNotices[0], 40.0, 0.5) << "showable once 60 s passed";
}

TEST(MediationTest, InTestModeAdMobUsesThePublishedTestUnitsInTheSharedRecord) {
  // Built on the bare world, because Mediation turns test mode off before its first step.
  AdsWorld world(Sim(1, 1, 1));
  engine::Clock::Date today = engine::Clock::LocalDate();
  world.prefs.SetString("__ZUV_CONFIG_KEY",
                        "{" + Units("IAD", {{"Admob", "live-iad"}}) + "," +
                            Units("RAD", {{"Unity", "rewardedVideo"}}) + "}");
  world.prefs.SetString("__ZUV_CONFIG_LAST_REQ",
                        AdManager::LongDateText(today.year, today.month, today.day));
  AdManager* manager = world.CreateManager();  // TestMode stays on, as shipped
  world.Step();
  // The ids are replaced in the configuration record itself, so whoever reads it through the
  // manager sees the test unit and not live-iad.
  const auto* config = manager->GetAdConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->testMode);
  EXPECT_EQ(config->IAD.adUnit->at(0).adUnitId, engine::adsim::SimMobileAds::kTestInterstitialUnitId);
  EXPECT_EQ(config->RAD.adUnit->at(0).adUnitId, "rewardedVideo") << "other networks keep theirs";
  EXPECT_EQ(engine::adsim::SimMobileAds::appId(), engine::adsim::SimMobileAds::kTestAppId);
}

// AdMob reports on its own thread: the report only raises a flag, and the unit changes on the
// main thread in the frame that hands the flag over.
TEST(MediationTest, AdMobReportsReachTheGameOnlyThroughFlagsOnTheMainThread) {
  Mediation m("{" + Units("IAD", {{"Admob", "a-iad"}}) + "}", Sim(1, 1, 1));
  // The cast is unchecked and holds because the adapter registered under "Admob" is an
  // AdmobManager.
  auto* adapter = static_cast<ZUVUtility::AdmobManager*>(m.manager->GetAdManager("Admob"));
  ASSERT_NE(adapter->IadUnit(), nullptr);
  // Advances the simulated networks alone, by exactly the load latency, without a game frame that
  // would already hand the flag over.
  m.world.sim().Update(1.0);  // the load's report is posted to the library's thread
  // Waits for the reporting thread to work through its queue; without it the flag could be read
  // before the report has run.
  ASSERT_TRUE(engine::adsim::AdmobReportThread::Shared().Drain());
  EXPECT_TRUE(adapter->IsIADLoaded) << "recorded by the report";
  EXPECT_FALSE(adapter->IadUnit()->isLoaded) << "and nothing else";
  m.world.Step();  // the manager's per-frame step hands it over at the end of the frame
  // The flag is cleared with the hand-over, so one report is not delivered again in the next
  // frame.
  EXPECT_FALSE(adapter->IsIADLoaded);
  EXPECT_TRUE(adapter->IadUnit()->isLoaded);
}

}  // namespace
