#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/screenshot_at.h"

// What the launcher was asked to do, parsed from the command line.
struct LauncherOptions {
  bool headless = false;
  std::optional<long> frames;         // run this many frames, then exit cleanly
  std::string dataDir;                // where prefs.json lives; empty: the XDG data folder
  std::string assetsDir;              // empty: the built-in asset folder
  std::optional<std::uint64_t> seed;  // random seed; default: from the clock
  bool offline = false;               // report no network
  bool debug = false;                 // GameConfig.IsDebugMode and debug log lines
  bool dumpProfile = false;           // print the saved profile as it loads, then exit
  bool saveProfile = false;           // load and save the profile once, then exit
  bool sandbox = false;               // the engine's developer sandbox instead of the game
  std::optional<int> sandboxTank;     // --tank N: the sandbox player's tank kind (tank table UID)
  std::optional<int> sandboxShell;    // --shell M: the sandbox player's shell kind (shell UID)
  std::string traceFile;              // --trace FILE: one JSON line per game event
  std::optional<engine::ScreenshotRequest> screenshot;  // save a PNG of the frame at that time
  int windowWidth = 1280;             // --window WxH: the window's (or headless frame's) size
  int windowHeight = 720;
  std::string play;                   // "classic" or "chaos": start rounds of that mode
  std::optional<int> rounds;          // play this many rounds back to back, then exit
  bool autoplay = false;              // a bot plays: it drives the sticks and presses buttons
  std::string recordFile;             // write what a replay needs to this file
  std::string replayFile;             // play a recorded run back
  std::optional<std::string> adServer;  // base address of the ad-configuration server
  std::optional<double> adFill;         // fill rate of the simulated ad networks, 0 to 1
  bool frameStats = false;            // print frame-time figures at exit
  bool help = false;
};

struct ParseResult {
  LauncherOptions options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseLauncherOptions(const std::vector<std::string>& args);
std::string LauncherHelpText();
// The data folder used when --data-dir is not given: $XDG_DATA_HOME/tankarena, else
// ~/.local/share/tankarena.
std::string DefaultDataDir();
