// The ad configuration's way in: the shipped default, the cache and its date, and the request to
// a real HTTP server on 127.0.0.1.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ads_fixture.h"
#include "common/temp_dir.h"
#include "engine/core/error.h"

namespace {

using ZUVUtility::AdManager;

// Unit names and the load limit of 2 differ from the cached texts and the default of 3, so a test
// can tell which configuration is in force.
const char* kServerConfig = R"({"name":"server","MAX_LOAD_TIMES":2,
  "IAD":{"adUnit":[{"network":"Unity","adUnitId":"server-iad"}]},
  "RAD":{"adUnit":[{"network":"Unity","adUnitId":"server-rewardedVideo"}]}})";

// A configuration server with a settable answer, counting its requests.
class ConfigServer {
 public:
  // The port is bound before the thread starts, so Base() is valid at once. The wait afterwards
  // makes sure the server is listening before a test sends a request.
  ConfigServer() {
    // Runs on a server thread. Status and body are plain members, so a test sets them before the
    // manager makes its request and reads lastAppId only after the request has ended.
    server_.Get("/adUnit.php", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      lastAppId = req.get_param_value("appId");
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
      res.status = status;
      res.set_content(body, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ConfigServer() {
    // Stopping makes the listen call return; without that the join would never finish.
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::string body = kServerConfig;
  int status = 200;
  // Atomic because the test thread and the server's threads both use these while the server runs.
  std::atomic<int> delayMs{0};
  std::atomic<int> hits{0};
  std::string lastAppId;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class ConfigRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::SetFixedTime(1'800'000'000);  // 2027-01-15, midday UTC
    // The timeout is shared by the whole process, hence TearDown sets it to 5000 again for later
    // tests.
    AdManager::requestTimeoutMs = 3000;
  }
  void TearDown() override { AdManager::requestTimeoutMs = 5000; }

  // Starts a manager and runs frames until its ads are set up (the request has ended).
  AdManager* StartAndWait() {
    AdManager* manager = world.CreateManager();
    // Frames advance simulated time, but the request needs real time, so each turn also sleeps 1
    // ms. The 3000 turns last at least 3 s and bound the wait if set-up never completes.
    for (int i = 0; i < 3000 && !manager->adsInitialized(); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(manager->adsInitialized());
    return manager;
  }
  static std::string FirstIadUnit(AdManager* manager) {
    const auto* c = manager->GetAdConfig();
    // No configuration, no unit list and an empty list all give "", so a mismatch shows up as a
    // failed comparison and not a crash.
    if (c == nullptr || !c->IAD.adUnit || c->IAD.adUnit->empty()) return "";
    return c->IAD.adUnit->front().adUnitId;
  }
  void CacheSameDay(const std::string& body) {
    // Today comes from the engine clock, so the fixed time must be set before this call for the
    // cache to count as the same day's.
    engine::Clock::Date today = engine::Clock::LocalDate();
    world.prefs.SetString("__ZUV_CONFIG_KEY", body);
    world.prefs.SetString("__ZUV_CONFIG_LAST_REQ",
                          AdManager::LongDateText(today.year, today.month, today.day));
  }

  AdsWorld world;
};

TEST_F(ConfigRequestTest, FirstRunWithoutNetworkUsesTheShippedDefault) {
  for (bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "no server set");
    // A new world per turn gives empty preferences and a cleared event history. It also takes over
    // the process-wide pointers from the fixture's world.
    AdsWorld fresh;
    // Needed in each turn, because the previous world's destructor reset the clock.
    engine::Clock::SetFixedTime(1'800'000'000);
    ConfigServer server;
    if (offline) {
      // Without an address there is nothing to ask, and with one the network is reported as
      // unreachable. Either way the request fails before it reaches the server, whose hit count
      // stays 0.
      AdManager::SetConfigServer(server.Base());
      engine::Platform::SetNetworkReachable(false);
    }
    AdManager* manager = fresh.CreateManager();
    for (int i = 0; i < 10 && !manager->adsInitialized(); ++i) fresh.Step();
    ASSERT_TRUE(manager->adsInitialized());
    EXPECT_EQ(AdsWorld::ShortEvents("ZUV_AD_CONFIG"),
              (std::vector<std::string>{"LOAD", "LOAD_FAIL"}));
    EXPECT_EQ(server.hits, 0);
    ASSERT_NE(manager->GetAdConfig(), nullptr);
    EXPECT_EQ(manager->GetAdConfig()->name, "tankarena") << "from ZUVConfig/android_1001";
    EXPECT_FALSE(fresh.prefs.HasKey("__ZUV_CONFIG_KEY")) << "a default is never cached";
    // Ads load from the resource's units: one adapter per kind's first unit.
    EXPECT_EQ(manager->adapters().size(), 2u);
  }
}

TEST_F(ConfigRequestTest, ASuccessfulAnswerIsUsedAndCachedVerbatimWithTodaysDate) {
  ConfigServer server;
  // The trailing slash must not be doubled: the server only answers /adUnit.php, so one hit shows
  // that the path was joined properly.
  AdManager::SetConfigServer(server.Base() + "/");
  AdManager* manager = StartAndWait();
  EXPECT_EQ(server.hits, 1);
  EXPECT_EQ(server.lastAppId, "1001");
  EXPECT_EQ(AdsWorld::ShortEvents("ZUV_AD_CONFIG"), (std::vector<std::string>{"LOAD", "LOAD_OK"}));
  EXPECT_EQ(FirstIadUnit(manager), "server-iad");
  EXPECT_EQ(ZUVUtility::BaseAdManager::MAX_LOAD_TIMES, 2u);
  // The cache holds the answer's own text, line breaks included, not a configuration written out
  // again.
  EXPECT_EQ(world.prefs.GetString("__ZUV_CONFIG_KEY"), kServerConfig);
  int y = 0, m = 0, d = 0;
  ASSERT_TRUE(AdManager::ParseDateText(world.prefs.GetString("__ZUV_CONFIG_LAST_REQ"), y, m, d));
  EXPECT_EQ((engine::Clock::Date{y, m, d}), engine::Clock::LocalDate());
}

TEST_F(ConfigRequestTest, ASameDayCacheAsksNothingAndTheNextDayAsksAgain) {
  ConfigServer server;
  AdManager::SetConfigServer(server.Base());
  CacheSameDay(R"({"name":"cached","IAD":{"adUnit":[{"network":"Unity","adUnitId":"cached"}]}})");
  {
    AdsWorld& w = world;
    AdManager* manager = w.CreateManager();
    w.Step();
    EXPECT_TRUE(manager->adsInitialized()) << "set up on its first frame, from the cache";
    for (int i = 0; i < 20; ++i) w.Step();
    EXPECT_EQ(server.hits, 0);
    EXPECT_TRUE(AdsWorld::ShortEvents("ZUV_AD_CONFIG").empty()) << "no LOAD either";
    EXPECT_EQ(FirstIadUnit(manager), "cached");
  }

  // A day later the same store makes the request; the cache serves until it answers.
  AdsWorld nextDay;
  // Each world has its own preferences, so the stored text and date are carried over by hand.
  nextDay.prefs.SetString("__ZUV_CONFIG_KEY", world.prefs.GetString("__ZUV_CONFIG_KEY"));
  nextDay.prefs.SetString("__ZUV_CONFIG_LAST_REQ", world.prefs.GetString("__ZUV_CONFIG_LAST_REQ"));
  // 86400 seconds is one day, which makes the copied date yesterday's.
  engine::Clock::SetFixedTime(1'800'000'000 + 86400);
  // Set again because constructing nextDay cleared the address. That construction also cleared the
  // event history, so the LOAD events below belong to the second manager alone.
  AdManager::SetConfigServer(server.Base());
  AdManager* manager = nextDay.CreateManager();
  for (int i = 0; i < 3000 && !manager->adsInitialized(); ++i) {
    nextDay.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(server.hits, 1);
  EXPECT_EQ(AdsWorld::ShortEvents("ZUV_AD_CONFIG"), (std::vector<std::string>{"LOAD", "LOAD_OK"}));
  EXPECT_EQ(FirstIadUnit(manager), "server-iad");
}

// A failed request leaves the copy in force (here an old cache), starts the ads on it, logs
// LOAD_FAIL and caches nothing.
TEST_F(ConfigRequestTest, BadAnswersCountAsFailedRequests) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    int delayMs;
    long timeoutMs;
  };
  // The error case sends a valid body, so the status alone must fail it. The late case answers
  // after 1500 ms against a timeout of 300 ms, and the other cases allow 3000 ms.
  const Case cases[] = {
      {"not JSON", 200, "<html>busy</html>", 0, 3000},
      {"empty body", 200, "", 0, 3000},
      {"an array", 200, "[1,2]", 0, 3000},
      {"a text", 200, "\"config\"", 0, 3000},
      {"a known key of the wrong type", 200, R"({"MAX_LOAD_TIMES":"3"})", 0, 3000},
      {"units that are not an array", 200, R"({"IAD":{"adUnit":{"network":"Unity"}}})", 0, 3000},
      {"a unit of the wrong type", 200, R"({"RAD":{"adUnit":[{"network":7}]}})", 0, 3000},
      {"an HTTP error", 500, kServerConfig, 0, 3000},
      {"larger than a configuration can be", 200,
       std::string(R"({"name":")") + std::string(100 * 1024, 'x') + "\"}", 0, 3000},
      {"larger than any answer is taken", 200,
       std::string(R"({"name":")") + std::string(2 * 1024 * 1024, 'x') + "\"}", 0, 3000},
      {"a server that answers too late", 200, kServerConfig, 1500, 300},
  };
  const std::string old = R"({"name":"old","IAD":{"adUnit":[{"network":"Unity","adUnitId":"old"}]}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    engine::Clock::SetFixedTime(1'800'000'000);  // the cache below is eleven days old
    ConfigServer server;
    server.status = c.status;
    server.body = c.body;
    server.delayMs = c.delayMs;
    AdManager::requestTimeoutMs = c.timeoutMs;
    // Must follow the construction of the world, which clears the address.
    AdManager::SetConfigServer(server.Base());
    w.prefs.SetString("__ZUV_CONFIG_KEY", old);
    w.prefs.SetString("__ZUV_CONFIG_LAST_REQ", "Monday, January 4, 2027");
    AdManager* manager = w.CreateManager();
    for (int i = 0; i < 3000 && !manager->adsInitialized(); ++i) {
      w.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager->adsInitialized());
    EXPECT_EQ(AdsWorld::ShortEvents("ZUV_AD_CONFIG"),
              (std::vector<std::string>{"LOAD", "LOAD_FAIL"}));
    EXPECT_EQ(FirstIadUnit(manager), "old");
    // The text and its date both stay as they were, so the failed attempt does not pass for a
    // fresh cache.
    EXPECT_EQ(w.prefs.GetString("__ZUV_CONFIG_KEY"), old);
    EXPECT_EQ(w.prefs.GetString("__ZUV_CONFIG_LAST_REQ"), "Monday, January 4, 2027");
  }
}

TEST_F(ConfigRequestTest, AnEmptyObjectIsAValidConfigurationWithEveryDefault) {
  ConfigServer server;
  server.body = "{}";
  AdManager::SetConfigServer(server.Base());
  AdManager* manager = StartAndWait();
  // An answer without any settings still counts as a success and, as the last check shows, is
  // cached like any other.
  EXPECT_EQ(AdsWorld::ShortEvents("ZUV_AD_CONFIG"), (std::vector<std::string>{"LOAD", "LOAD_OK"}));
  const auto* c = manager->GetAdConfig();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->MAX_LOAD_TIMES, 3u);
  EXPECT_EQ(c->RAD.max, -1);
  ASSERT_TRUE(c->IAD.adUnit.has_value()) << "InitAds gives absent unit lists an empty one";
  EXPECT_TRUE(c->IAD.adUnit->empty());
  EXPECT_TRUE(manager->adapters().empty());
  EXPECT_EQ(world.prefs.GetString("__ZUV_CONFIG_KEY"), "{}");
}

TEST_F(ConfigRequestTest, ADamagedCacheFallsBackToTheDefaultAndAsksTheServer) {
  ConfigServer server;
  AdManager::SetConfigServer(server.Base());
  // Stored with today's date, so only the damage can be the reason for the request that follows.
  CacheSameDay(R"({"IAD": [broken)");
  std::vector<std::string> warnings;
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  AdManager* manager = StartAndWait();
  engine::Log::SetSink(previous);
  EXPECT_EQ(server.hits, 1) << "a damaged cache does not count as a same-day one";
  EXPECT_EQ(FirstIadUnit(manager), "server-iad");
  // Asserted, because front() on an empty list is undefined. The first warning has to name the
  // damaged preference key.
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.front().find("__ZUV_CONFIG_KEY"), std::string::npos) << warnings.front();
}

TEST(ConfigRequestStartTest, NoCacheAndNoDefaultResourceFailsStartUp) {
  AdsWorld world;
  testing_support::TempDir noAssets;
  engine::Resources empty{noAssets.path()};
  // Replaces the resources that the world's constructor installed, which takes away the shipped
  // default; the preferences are new and hold no cache.
  engine::Resources::InstallShared(&empty);
  world.CreateManager();
  try {
    // The manager starts on the first frame after its creation, so the exception comes out of this
    // step and not out of CreateManager.
    world.Step();
    FAIL() << "started without any configuration";
  } catch (const engine::Error& e) {
    // The message says that there is no AdManager configuration file, and it is compared exactly.
    EXPECT_STREQ(e.what(), "没有AdManager配置文件");
  }
  // The local resources are destroyed before the world, so the shared pointer goes back to the
  // world's own, which last through its teardown.
  engine::Resources::InstallShared(&world.resources);
}

}  // namespace
