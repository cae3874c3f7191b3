/*
 * Checks which log levels reach the sink and that sinks can be swapped and put back. The sink and
 * the debug flag are shared by the whole process, so each test restores what it changed.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"

namespace {

using engine::Log;
using engine::LogLevel;

TEST(Log, DebugLinesFollowTheFlagOtherLevelsAlwaysWrite) {
  const bool before = Log::DebugEnabled();
  testing_support::LogCapture capture;

  Log::SetDebugEnabled(false);
  Log::Debug("hidden");
  Log::Info("info line");
  Log::Warning("warning line");
  Log::Error("error line");
  Log::SetDebugEnabled(true);
  Log::Debug("shown");
  Log::Write(LogLevel::Warning, "written");
  // The flag is restored before the first ASSERT, which would leave the function on failure and
  // skip this.
  Log::SetDebugEnabled(before);

  ASSERT_EQ(capture.lines().size(), 5u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.lines()[0].text, "info line");
  EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.lines()[2].level, LogLevel::Error);
  EXPECT_EQ(capture.lines()[3].level, LogLevel::Debug);
  EXPECT_EQ(capture.lines()[3].text, "shown");
  EXPECT_EQ(capture.lines()[4].text, "written");
}

TEST(Log, SetSinkReturnsThePreviousSinkSoCapturesNest) {
  std::vector<std::string> outer;
  auto original = Log::SetSink([&](LogLevel, std::string_view t) { outer.emplace_back(t); });
  {
    testing_support::LogCapture inner;
    Log::Info("to inner");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  Log::Info("to outer");
  // The sink writes into a local vector, so it must be replaced before the function can return,
  // including through the ASSERT below.
  Log::SetSink(std::move(original));
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0], "to outer");
}

}  // namespace
