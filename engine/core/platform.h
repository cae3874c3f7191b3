#pragma once

#include <string>

namespace engine {

// Facts about the device the game runs on, with the switches that launcher options and tests set.
class Platform {
 public:
  // "PC" on the desktop.
  static std::string PlatformText();
  static std::string AppVersion();
  static void SetAppVersion(std::string version);
  // The application identifier (the key of the saved profile); a setting, see SetAppIdentifier.
  static std::string AppIdentifier();
  static void SetAppIdentifier(std::string id);

  // True on the desktop unless the launcher's --offline (or a test) turned it off.
  static bool NetworkReachable();
  static void SetNetworkReachable(bool reachable);

  // Logged always; handed to the desktop (xdg-open, without a shell) only in windowed runs.
  static void OpenURL(const std::string& url);
  static void SetWindowed(bool windowed);
  static bool Windowed();
  // True for the schemes handed to the desktop: http, https and market (any letter case).
  static bool IsOpenableUrl(const std::string& url);
  static int openedUrlCount();
  static const std::string& lastOpenedUrl();

  // One short warning pulse. There is no vibrator on the desktop: counted for tests, no effect.
  static void HapticPulse();
  static int hapticPulseCount();

  // Zeroes the URL and pulse counters (tests).
  static void ResetCounters();
};

}  // namespace engine
