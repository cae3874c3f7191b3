// The analytics forwarders as the two services' files show them.
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads_fixture.h"
#include "common/temp_dir.h"

namespace {

using ZUVUtility::ZUVLogEventManager;

// Parses one JSON object per line. A file that does not exist gives an empty list, while a
// malformed line throws and fails the test. The ordered type keeps the keys as written, which the
// comparisons of dumped text rely on.
std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

// The one parameter's value of a short event, as text.
std::string EventValue(const nlohmann::ordered_json& line) {
  // Strings come back without quotes and numbers as their digits, so Facebook's 1 and Firebase's
  // "1" compare equal.
  const auto& v = line["params"].begin().value();
  return v.is_string() ? v.get<std::string>() : v.dump();
}

class AnalyticsTest : public ::testing::Test {
 protected:
  engine::analytics::AnalyticsSettings Settings() {
    engine::analytics::AnalyticsSettings s;
    s.folder = dir.path();
    // Two checks fail and the third succeeds. Both delays end well within the one second the tests
    // run before they log.
    s.firebaseChecksBeforeAvailable = 2;
    s.facebookInitSeconds = 0.25;
    return s;
  }
  // The forwarders started the way the ad manager starts them, on a host object.
  void StartForwarders() {
    // The host lives in the current world's scenes, so a test that replaces the world must start
    // the forwarders after doing so.
    host = world->scenes.CreateObject("AdManager")->AddBehaviour<engine::Behaviour>();
    ZUVLogEventManager::OnCreated();
    ZUVLogEventManager::SetHost(host);
    ZUVLogEventManager::Init();
  }
  std::vector<nlohmann::ordered_json> Firebase() { return Lines(dir.path() / "analytics/firebase.jsonl"); }
  std::vector<nlohmann::ordered_json> Facebook() { return Lines(dir.path() / "analytics/facebook.jsonl"); }

  // Must stay ahead of the world: the world's initializer calls Settings(), which reads this
  // folder's path, and the folder has to outlive the world that writes into it.
  testing_support::TempDir dir;
  std::unique_ptr<AdsWorld> world = std::make_unique<AdsWorld>(engine::adsim::AdSimSettings{}, Settings());
  engine::Behaviour* host = nullptr;
};

TEST_F(AnalyticsTest, OneEventReachesBothServicesInTheirOwnForm) {
  StartForwarders();
  world->Run(1);
  ZUVLogEventManager::LogEvent("Screen_Sign", "Behavior", "Show");
  // An event without a value still needs one parameter value: Facebook gets the number 1 and
  // Firebase the text "1".
  ZUVLogEventManager::LogEvent("ZUV_AD_CONFIG", "LOAD_OK", std::nullopt);
  ZUVLogEventManager::LogEvent("GameInfo", "PlayTank", 3);
  auto fb = Facebook();
  auto fire = Firebase();
  ASSERT_EQ(fb.size(), 3u);
  ASSERT_EQ(fire.size(), 3u);
  // Run(1) makes ten steps of 0.1 s, hence t is 1.0. Facebook's line also carries a value field
  // that Firebase's does not have.
  EXPECT_EQ(fb[0].dump(), R"({"t":1.0,"name":"Screen_Sign","value":1.0,"params":{"Behavior":"Show"}})");
  EXPECT_EQ(fire[0].dump(), R"({"t":1.0,"name":"Screen_Sign","params":{"Behavior":"Show"}})");
  EXPECT_EQ(fb[1]["params"].dump(), R"({"LOAD_OK":1})");
  EXPECT_EQ(fire[1]["params"].dump(), R"({"LOAD_OK":"1"})");
  EXPECT_EQ(fb[2]["params"].dump(), R"({"PlayTank":3})") << "Facebook keeps the type";
  EXPECT_EQ(fire[2]["params"].dump(), R"({"PlayTank":"3"})") << "Firebase takes text";
}

TEST_F(AnalyticsTest, EventsBeforeTheServicesAreReadyAreSentInOrderFirst) {
  ZUVLogEventManager::LogEvent("Early", "n", 1);  // before either forwarder started
  StartForwarders();
  ZUVLogEventManager::LogEvent("Early", "n", 2);
  // No frame has run yet, so Firebase cannot have become available and both events are still
  // queued.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics/firebase.jsonl"));
  world->Run(1);  // Firebase passes its third check at 0.3 s, Facebook is up at 0.25 s
  ZUVLogEventManager::LogEvent("Late", "n", 3);
  for (const auto& lines : {Facebook(), Firebase()}) {
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "Early");
    EXPECT_EQ(lines[1]["name"], "Early");
    EXPECT_EQ(lines[2]["name"], "Late");
    EXPECT_EQ(EventValue(lines[0]), "1");
    EXPECT_EQ(EventValue(lines[1]), "2");
    EXPECT_LE(lines[0]["t"].get<double>(), lines[2]["t"].get<double>());
  }
  // The stamp is the time of delivery, not of the LogEvent call at 0. The tolerance allows one 0.1
  // s frame either way.
  EXPECT_NEAR(Firebase()[0]["t"].get<double>(), 0.3, 0.11) << "written as the service got it";
  EXPECT_TRUE(ZUVUtility::FirebaseManager::logEventQueueItems.empty());
  EXPECT_TRUE(ZUVUtility::FBSDKManager::logEventQueueItems.empty());
}

TEST_F(AnalyticsTest, AdEventsReachFirebaseOnlyWithBigQueryLogOn) {
  StartForwarders();
  world->Run(1);
  // Logged while the switch is still off, so only Facebook gets it. That leaves two lines there
  // and one in Firebase, the show event.
  ZUVLogEventManager::LogAdRequestEvent("unit", "IAD", "Admob", "Request");
  ZUVLogEventManager::SetUseBigQueryLog(true);
  ZUVLogEventManager::LogAdShowEvent("unit", "RAD", "Unity", "Start", "UNSET");
  ASSERT_EQ(Facebook().size(), 2u);
  ASSERT_EQ(Firebase().size(), 1u);
  EXPECT_EQ(Firebase()[0]["name"], "MyEvent_AdvertisementShow");
  EXPECT_EQ(Firebase()[0]["params"].dump(),
            R"({"AdUnitID":"unit","Type":"RAD","Network":"Unity","Status":"Start","Position":"UNSET"})");
}

TEST_F(AnalyticsTest, NamesAndValuesPastTheLimitsAreCutAndLoggedOnce) {
  StartForwarders();
  world->Run(1);
  std::vector<std::string> warnings;
  // The sink refers to the local list, so the previous one is put back before the list goes away.
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  // The limits are 40 characters for names and keys and 100 for values; these exceed them by 5, 1
  // and 20.
  const std::string longName(45, 'n');
  const std::string longKey(41, 'k');
  const std::string longValue(120, 'v');
  // Sent twice to prove that the warnings do not repeat: three cuts in each of two services make
  // 6, where warning every time would make 12.
  for (int i = 0; i < 2; ++i) ZUVLogEventManager::LogEvent(longName, longKey, longValue);
  ZUVLogEventManager::LogEvent("ok", "key", std::string(100, 'v'));
  engine::Log::SetSink(previous);
  for (const auto& lines : {Facebook(), Firebase()}) {
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], std::string(40, 'n'));
    ASSERT_TRUE(lines[0]["params"].contains(std::string(40, 'k')));
    EXPECT_EQ(lines[0]["params"][std::string(40, 'k')], std::string(100, 'v'));
    EXPECT_EQ(lines[2]["params"]["key"], std::string(100, 'v')) << "at the limit stays whole";
  }
  EXPECT_EQ(warnings.size(), 6u) << "name, key and value, once per service";
}

TEST_F(AnalyticsTest, AFailedFacebookStartKeepsItsEventsAndIsNotRetried) {
  auto settings = Settings();
  settings.facebookInitFails = true;
  // The old world has to go first. Its destructor clears the process-wide pointers, so assigning
  // the new world directly would construct it, then destroy the old one and wipe what the new one
  // had just installed.
  world.reset();
  world = std::make_unique<AdsWorld>(engine::adsim::AdSimSettings{}, settings);
  StartForwarders();
  world->Run(1);
  ZUVLogEventManager::LogEvent("Screen_Set", "Behavior", "Show");
  ZUVLogEventManager::OnPauseChanged(false);  // a resume asks again only if never asked
  world->Run(1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics/facebook.jsonl"));
  // The event stays queued instead of being dropped, since the service never became ready.
  EXPECT_EQ(ZUVUtility::FBSDKManager::logEventQueueItems.size(), 1u);
  EXPECT_EQ(Firebase().size(), 1u) << "Firebase goes on regardless";
}

}  // namespace
