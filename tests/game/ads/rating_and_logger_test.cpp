/*
 * Checks the store-page prompt and the two logging helpers. The prompt's address is derived from
 * the application identifier when the object starts, and a stored preference stops a second
 * opening. The logger is watched through a replaced log sink, and the on-screen panel through the
 * text it builds. Platform counters and the log sink are global, so they are reset or restored
 * around their use.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/ads/app_rating.h"
#include "game/ads/zuv_log_text.h"
#include "game/ads/zuv_logger.h"

namespace {

TEST(AppRatingTest, TheStorePageOpensOncePerInstallation) {
  AdsWorld world;
  // The opened-page counter is shared by the whole process, and the checks below expect absolute
  // numbers.
  engine::Platform::ResetCounters();
  engine::Platform::SetAppIdentifier("com.example.tanks");
  auto* rating = world.scenes.CreateObject("AppRating")->AddBehaviour<AppRating>();
  // The first step starts the behaviour, which sets Instance and builds the address, so the
  // identifier has to be set before it.
  world.Step();
  ASSERT_EQ(AppRating::Instance, rating);
  EXPECT_EQ(rating->url, "market://details?id=com.example.tanks");
  EXPECT_FALSE(rating->HasRated());
  EXPECT_TRUE(rating->Open());
  EXPECT_FALSE(rating->Open());
  EXPECT_EQ(engine::Platform::openedUrlCount(), 1);
  EXPECT_EQ(engine::Platform::lastOpenedUrl(), "market://details?id=com.example.tanks");
  EXPECT_EQ(world.prefs.GetInt(AppRating::RATING_KEY), 1) << "kept for the next start";

  rating->url.clear();
  // With the stored mark gone, the empty address is the one remaining reason to refuse, and the
  // counter stays at 1.
  world.prefs.DeleteKey(AppRating::RATING_KEY);
  EXPECT_FALSE(rating->Open()) << "nowhere to go";
  EXPECT_EQ(engine::Platform::openedUrlCount(), 1);
}

TEST(ZUVLoggerTest, WritesOnlyWhileDebugLinesAreOn) {
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink(
      [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (bool debug : {false, true}) {
    engine::Log::SetDebugEnabled(debug);
    ZUVUtility::ZUVLogger::Log("plain");
    ZUVUtility::ZUVLogger::Log("coloured", "yellow");
    ZUVUtility::ZUVLogger::PinLog("pinned", true);
    ZUVUtility::ZUVLogger::PinLog("pinned", "red", false);
  }
  engine::Log::SetDebugEnabled(false);
  // Restored before the fatal check below, because the sink refers to the local list and must not
  // outlive it.
  engine::Log::SetSink(previous);
  // Four calls are made with debug lines off and four with them on, so four lines prove that the
  // first pass wrote nothing.
  ASSERT_EQ(lines.size(), 4u) << "a release run writes none";
  EXPECT_EQ(ZUVUtility::ZUVLogger::Format("2026-12-23 10:00:00", "plain"),
            "\n[2026-12-23 10:00:00] [ZUVLogger] plain\n");
  EXPECT_NE(lines[0].find("] [ZUVLogger] plain\n"), std::string::npos);
  EXPECT_EQ(ZUVUtility::ZUVLogger::LocalTimeText().size(), 19u);
}

TEST(ZUVLogTextTest, PinnedLinesOnTopAndOnlyTheNewestKept) {
  ZUVUtility::ZUVLogText panel;
  panel.LogCount = 2;
  panel.PinLogCount = 1;
  panel.Log("one", {});
  panel.Log("two", {});
  panel.Log("three", {0, 255, 0, 255});
  panel.PinLog("a", {}, false);
  panel.PinLog("b", {}, false);
  const std::string& t = panel.text();
  EXPECT_EQ(t.find("one"), std::string::npos);
  EXPECT_EQ(t.find("-</b> <color=#FFFFFFFF>a</color>"), std::string::npos) << "pinned kept: 1";
  EXPECT_LT(t.find(">b</color>"), t.find("-----------------"));
  EXPECT_LT(t.find("<color=#00FF00FF>three</color>"), t.find(">two</color>")) << "newest first";
  // The colour is written as red, green, blue and alpha in two hex digits each: 255, 0, 16, 128
  // becomes FF001080.
  EXPECT_EQ(ZUVUtility::ZUVLogText::FormatMsg("10:00:00", "m", {255, 0, 16, 128}),
            "<b>[10:00:00] -</b> <color=#FF001080>m</color>");
}

}  // namespace
