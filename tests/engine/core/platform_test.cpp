/*
 * Exercises the static platform services: app settings, the URL filter, opening URLs and the
 * haptic counter. Their state is shared by the whole process, so tests reset the counters or put
 * settings back. Opening is tested twice, headless through counters and log lines, and windowed
 * through a fake opener script that records its arguments.
 */
#include "engine/core/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/temp_dir.h"
#include "engine/core/log_capture.h"

namespace {

using engine::Platform;

TEST(Platform, SettingsReadBackAndDesktopFacts) {
  EXPECT_EQ(Platform::PlatformText(), "PC");
  // Copied first so that the real values can be put back once the made-up ones have been read.
  const auto version = Platform::AppVersion();
  const auto id = Platform::AppIdentifier();
  EXPECT_FALSE(version.empty());
  EXPECT_FALSE(id.empty());
  Platform::SetAppVersion("2.3.4");
  Platform::SetAppIdentifier("com.example.tanks");
  Platform::SetNetworkReachable(false);
  EXPECT_EQ(Platform::AppVersion(), "2.3.4");
  EXPECT_EQ(Platform::AppIdentifier(), "com.example.tanks");
  EXPECT_FALSE(Platform::NetworkReachable());
  Platform::SetNetworkReachable(true);
  Platform::SetAppVersion(version);
  Platform::SetAppIdentifier(id);
  EXPECT_TRUE(Platform::NetworkReachable());
}

TEST(Platform, OnlyWebAndStoreSchemesAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {{"https://example.com/a?b=c", true},
                        {"http://example.com", true},
                        {"HTTPS://EXAMPLE.COM", true},
                        {"market://details?id=com.x", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"-h", false},
                        {"https://", false},
                        {"", false},
                        {"ftp://example.com", false},
                        {" https://example.com", false}};
  for (const auto& c : cases) EXPECT_EQ(Platform::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(Platform, OpenURLIsCountedAndLoggedEvenHeadless) {
  Platform::ResetCounters();
  Platform::SetWindowed(false);
  testing_support::LogCapture log;
  Platform::OpenURL("market://details?id=com.x");
  Platform::OpenURL("file:///etc/passwd");
  // A refused URL still counts and becomes the last opened one. Only the log line tells the two
  // apart.
  EXPECT_EQ(Platform::openedUrlCount(), 2);
  EXPECT_EQ(Platform::lastOpenedUrl(), "file:///etc/passwd");
  EXPECT_EQ(log.CountContaining({"OpenURL", "market://details?id=com.x"}), 1);
  EXPECT_EQ(log.CountContaining({"OpenURL", "file:///etc/passwd", "not allowed"}), 1);
}

TEST(Platform, WindowedOpenURLHandsTheUrlToTheDesktopAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open first on PATH records how many arguments it got and the first one.
  testing_support::TempDir dir;
  const auto out = dir.path() / "args.txt";
  // The script writes to a ".part" file and then renames it, so the wait loop below cannot see
  // args.txt half written.
  const auto opener = dir.Write(
      "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out.string() +
                          ".part\" && mv \"" + out.string() + ".part\" \"" + out.string() + "\"\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  // The old PATH stays behind the new folder because the script itself still needs to find mv.
  setenv("PATH", ((dir.path() / "bin").string() + ":" + savedPath).c_str(), 1);

  testing_support::LogCapture log;
  Platform::SetWindowed(true);
  // The space, semicolon, "$(id)" and backticks would split or run if a shell read this text, and
  // the touch command would then create "pwned".
  const std::string url =
      "https://example.com/a b;touch " + (dir.path() / "pwned").string() + "&x=$(id)|`id`";
  Platform::OpenURL(url);
  Platform::OpenURL("file:///etc/passwd");  // refused: never reaches the opener
  Platform::SetWindowed(false);
  setenv("PATH", savedPath.c_str(), 1);

  // The opener runs as a separate process, so its output is polled for, up to 200 times 10 ms,
  // about 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(out)) << "the opener was not started";
  // The leading 1 is the argument count, which proves that the space did not split the URL.
  EXPECT_EQ(dir.Read("args.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST(Platform, HapticPulsesAreCounted) {
  Platform::ResetCounters();
  Platform::HapticPulse();
  Platform::HapticPulse();
  EXPECT_EQ(Platform::hapticPulseCount(), 2);
  Platform::ResetCounters();
  EXPECT_EQ(Platform::hapticPulseCount(), 0);
}

}  // namespace
