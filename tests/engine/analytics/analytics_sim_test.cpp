// The analytics stand-ins' files and limits.
#include "engine/analytics/analytics_sim.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/temp_dir.h"
#include "engine/analytics/sim_facebook_app_events.h"
#include "engine/analytics/sim_firebase_analytics.h"

namespace {

using namespace engine::analytics;

// Returns the lines without their newlines, and an empty list if the file can't be opened, so a
// missing file shows up as a failed comparison.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AnalyticsSimTest, EachServiceWritesItsOwnLineFormAfterItIsReady) {
  testing_support::TempDir dir;
  AnalyticsSettings settings;
  settings.folder = dir.path();
  // One check has to fail before the service is available: the first CheckDependencies below
  // reports unavailable, the second available.
  settings.firebaseChecksBeforeAvailable = 1;
  settings.facebookInitSeconds = 0.5;
  AnalyticsSim sim(settings);
  AnalyticsSim::InstallShared(&sim);
  SimFirebaseAnalytics::Reset();
  SimFacebookAppEvents::Reset();
  double now = 1.25;
  // The clock reads a local that stays at 1.25, so the "t" of each written line can be compared
  // exactly.
  sim.SetClock([&] { return now; });

  SimFirebaseAnalytics::LogEvent("dropped");  // not available yet
  EXPECT_EQ(SimFirebaseAnalytics::CheckDependencies(), DependencyStatus::UnavailableOther);
  EXPECT_EQ(SimFirebaseAnalytics::CheckDependencies(), DependencyStatus::Available);
  SimFirebaseAnalytics::LogEvent("ZUV_AD_CONFIG", {{"LOAD_OK", "1"}});
  SimFirebaseAnalytics::LogEvent("bare");

  int completions = 0;
  SimFacebookAppEvents::Init([&] { ++completions; }, nullptr);
  // Both calls pass a callback that adds one, yet the total must be 1 once the 0.4 and 0.1 updates
  // reach the 0.5 seconds of start-up.
  SimFacebookAppEvents::Init([&] { ++completions; }, nullptr);  // already under way
  sim.Update(0.4);
  EXPECT_FALSE(SimFacebookAppEvents::IsInitialized());
  sim.Update(0.1);
  EXPECT_TRUE(SimFacebookAppEvents::IsInitialized());
  EXPECT_EQ(completions, 1);
  SimFacebookAppEvents::ActivateApp();
  SimFacebookAppEvents::LogAppEvent("ZUV_AD_CONFIG", 1.0, {{"LOAD_OK", std::int64_t{1}}});
  SimFacebookAppEvents::LogAppEvent("mixed", std::nullopt,
                                    {{"text", std::string("a")}, {"real", 0.5}});

  EXPECT_EQ(Lines(dir.path() / "analytics/firebase.jsonl"),
            (std::vector<std::string>{
                R"({"t":1.25,"name":"ZUV_AD_CONFIG","params":{"LOAD_OK":"1"}})",
                R"({"t":1.25,"name":"bare","params":{}})"}));
  // Unlike the Firebase lines, numbers stay numbers here, and the event logged with nullopt has no
  // "value" key at all.
  EXPECT_EQ(Lines(dir.path() / "analytics/facebook.jsonl"),
            (std::vector<std::string>{
                R"({"t":1.25,"name":"ZUV_AD_CONFIG","value":1.0,"params":{"LOAD_OK":1}})",
                R"({"t":1.25,"name":"mixed","params":{"text":"a","real":0.5}})"}))
      << "activations are not written";
  EXPECT_EQ(SimFacebookAppEvents::activationCount(), 1);
  AnalyticsSim::InstallShared(nullptr);
  SimFirebaseAnalytics::Reset();
  SimFacebookAppEvents::Reset();
}

TEST(AnalyticsSimTest, CutsTextsToWholeCharacters) {
  AnalyticsSim sim;
  std::string accented;
  // Each character takes two bytes, so the text is 90 bytes long. A limit counted in bytes would
  // cut it to 40 bytes, not 80.
  for (int i = 0; i < 45; ++i) accented += "\xc3\xa9";  // é
  std::string cut = sim.Limit(accented, 40, "name");
  EXPECT_EQ(cut.size(), 80u) << "40 characters of two bytes each";
  EXPECT_EQ(sim.Limit("short", 40, "name"), "short");
}

}  // namespace
