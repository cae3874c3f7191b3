#include "engine/core/platform.h"

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"

namespace {

using engine::Platform;

TEST(Platform, SettingsReadBackAndDesktopFacts) {
  EXPECT_EQ(Platform::PlatformText(), "PC");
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
  EXPECT_EQ(Platform::openedUrlCount(), 2);
  EXPECT_EQ(Platform::lastOpenedUrl(), "file:///etc/passwd");
  EXPECT_EQ(log.CountContaining({"OpenURL", "market://details?id=com.x"}), 1);
  EXPECT_EQ(log.CountContaining({"OpenURL", "file:///etc/passwd", "not allowed"}), 1);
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
