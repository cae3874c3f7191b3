/*
 * Turns the command line into a LauncherOptions value, and supplies the help text and the default
 * data folder. The parser walks the arguments once from left to right, and an option that needs a
 * value also consumes the argument after it. The first problem stores a message in the result and
 * ends the walk; rules that involve several options are checked after it. Options read before an
 * error stay filled in, so callers must look at the error first.
 */
#include "launcher_options.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Accepts a whole decimal number of at least min and writes out only on success. strtoll itself
// skips leading spaces and takes a sign, so "+5" passes, while "5x" fails because parsing stops
// before the end of the text.
bool ParseInteger(const std::string& text, long long min, long long& out) {
  // Without this test an empty text would pass as 0, because strtoll would stop right at the
  // terminator.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min) return false;
  out = value;
  return true;
}

}  // namespace

// The default folder is worked out on each call, so the text shows the one that applies in the
// current environment. The parser does not read this text: an option added there has to be
// described here by hand.
std::string LauncherHelpText() {
  return "Usage: tankarena [options]\n"
         "\n"
         "A top-down tank arena game.\n"
         "\n"
         "Options:\n"
         "  --headless        run without a window or sound device\n"
         "  --frames N        run N frames, then exit cleanly\n"
         "  --data-dir DIR    keep the saved profile in DIR (default: " +
         DefaultDataDir() +
         ")\n"
         "  --assets-dir DIR  load the game's assets from DIR\n"
         "  --seed N          seed the random source, so a run replays exactly\n"
         "  --offline         behave as if the device had no network\n"
         "  --debug           developer mode: debug log lines, every shop tank granted\n"
         "  --dump-profile    print the saved profile as start-up loads it, then exit\n"
         "                    (the store is not written)\n"
         "  --save-profile    load the profile and save it once, then exit\n"
         "  --window WxH      window (or headless frame) size in pixels, default 1280x720;\n"
         "                    the screens scale to fit (for example 844x390, a phone)\n"
         "  --screenshot FILE@SECONDS\n"
         "                    save a PNG of the frame at that game time (windowed or headless)\n"
         "  --play MODE       start a round of MODE (classic, or chaos from profile level 7)\n"
         "                    as the home page's mode button does\n"
         "  --rounds N        play N rounds back to back (classic unless --play says), print\n"
         "                    one summary line per round, then exit\n"
         "  --autoplay        a bot plays the rounds: it drives the sticks and presses the\n"
         "                    screens' buttons as a player would (headless or in the window)\n"
         "  --record FILE     write the seed, mode, starting profile, frame times and input of\n"
         "                    the run to FILE\n"
         "  --replay FILE     play a recorded run back (same seed, profile and input)\n"
         "  --sandbox         a fight on the real game without the round's screens: the classic\n"
         "                    arena, your tank, ten opponents, crates and power-ups (headless:\n"
         "                    it drives itself for 20 s)\n"
         "  --ad-server URL   base address of the ad-configuration server (https; plain http\n"
         "                    only to this machine); default: the key \"adServer\" of\n"
         "                    settings.json in the data folder; with none, or --offline, the\n"
         "                    cached or shipped ad configuration is used\n"
         "  --ad-fill P       chance from 0 to 1 that a simulated ad network fills a load\n"
         "                    (default 1; more in the key \"adSim\" of settings.json)\n"
         "  --tank N          with --sandbox: drive tank kind N (a UID of the tank table)\n"
         "  --shell M         with --sandbox: fire shell kind M (a UID of the shell table)\n"
         "  --trace FILE      write one JSON line per game event (spawn, hit, destroyed, award,\n"
         "                    levelup, skill, pickup, state, round_end) to FILE\n"
         "  --frame-stats     at exit, print one line of frame times (interval and work,\n"
         "                    median and 99th percentile, frames over 1/60 s)\n"
         "  --help            show this text\n";
}

// A variable that is set but empty counts as unset and falls through to the next choice. With only
// HOME=/home/u the result is /home/u/.local/share/tankarena; with neither variable it is a folder
// relative to the working directory. Nothing is created here.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/tankarena";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/tankarena";
  }
  return ".tankarena";
}

// A repeated option overwrites its earlier value, so "--frames 10 --frames 20" leaves 20.
ParseResult ParseLauncherOptions(const std::vector<std::string>& args) {
  ParseResult result;
  LauncherOptions& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // This reference stays on the option's name after value() has moved i, so later messages still
    // name the option.
    const std::string& arg = args[i];
    // Fetches the option's value and steps i past it, so that the loop does not read it as an
    // option. The next argument is taken whatever it looks like: "--frames --debug" fails as a bad
    // number and does not turn debug on. On false the error is already set, and the caller only
    // has to break.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--debug") {
      o.debug = true;
    } else if (arg == "--dump-profile") {
      o.dumpProfile = true;
    } else if (arg == "--save-profile") {
      o.saveProfile = true;
    } else if (arg == "--sandbox") {
      o.sandbox = true;
    } else if (arg == "--frame-stats") {
      o.frameStats = true;
    } else if (arg == "--screenshot") {
      // The break leaves the for loop, not just this branch, so the checks after the loop still
      // run.
      if (!value(text)) break;
      o.screenshot = engine::ParseScreenshotRequest(text);
      if (!o.screenshot) {
        result.error =
            "--screenshot needs FILE@SECONDS, for example shot.png@2.5, not '" + text + "'";
        break;
      }
    } else if (arg == "--window") {
      if (!value(text)) break;
      // "844x390" splits at index 3 into "844" and "390". With a second x, as in "844x390x2", the
      // height part is no whole number and is refused. The npos test must come first, as the
      // substr calls rely on a found position.
      const std::size_t x = text.find('x');
      long long w = 0;
      long long h = 0;
      if (x == std::string::npos || !ParseInteger(text.substr(0, x), 200, w) ||
          !ParseInteger(text.substr(x + 1), 200, h) || w > 8192 || h > 8192) {
        result.error = "--window needs WIDTHxHEIGHT from 200 to 8192, for example 844x390, not '" +
                       text + "'";
        break;
      }
      // Both sizes are known to be 200 to 8192 by now, so the narrowing to int loses nothing.
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (arg == "--ad-server") {
      std::string url;
      if (!value(url)) break;
      // Stored unchecked, even when empty; the optional records that the option was given at all.
      o.adServer = url;
    } else if (arg == "--ad-fill") {
      if (!value(text)) break;
      char* end = nullptr;
      errno = 0;
      double fill = std::strtod(text.c_str(), &end);
      // The range test is negated so that "nan", which strtod accepts, is refused too: both
      // comparisons are false for it. The empty text needs its own test, as in ParseInteger.
      if (text.empty() || errno != 0 || *end != '\0' || !(fill >= 0.0 && fill <= 1.0)) {
        result.error = "--ad-fill needs a number from 0 to 1, not '" + text + "'";
        break;
      }
      o.adFill = fill;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later on the line still yields an error.
      o.help = true;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!value(text)) break;
      // 0 is accepted, and the optional keeps it apart from no --frames at all.
      if (!ParseInteger(text, 0, n)) {
        result.error = "--frames needs a whole number of frames, not '" + text + "'";
        break;
      }
      o.frames = static_cast<long>(n);
    } else if (arg == "--seed") {
      long long n = 0;
      if (!value(text)) break;
      // The number is read as a signed 64-bit value, so seeds run from 0 to 9223372036854775807.
      if (!ParseInteger(text, 0, n)) {
        result.error = "--seed needs a non-negative whole number, not '" + text + "'";
        break;
      }
      o.seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--play") {
      if (!value(o.play)) break;
      if (o.play != "classic" && o.play != "chaos") {
        result.error = "--play needs classic or chaos, not '" + o.play + "'";
        break;
      }
    } else if (arg == "--rounds") {
      long long n = 0;
      if (!value(text)) break;
      // The upper limit also keeps the value within int for the cast below.
      if (!ParseInteger(text, 1, n) || n > 1000000) {
        result.error = "--rounds needs a whole number of rounds from 1, not '" + text + "'";
        break;
      }
      o.rounds = static_cast<int>(n);
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--record") {
      if (!value(o.recordFile)) break;
      // An empty name means "not given" in LauncherOptions, so accepting one would silently drop
      // the request. --replay, --trace and --data-dir refuse it for the same reason.
      if (o.recordFile.empty()) {
        result.error = "--record needs a file";
        break;
      }
    } else if (arg == "--replay") {
      if (!value(o.replayFile)) break;
      if (o.replayFile.empty()) {
        result.error = "--replay needs a file";
        break;
      }
    } else if (arg == "--trace") {
      if (!value(o.traceFile)) break;
      if (o.traceFile.empty()) {
        result.error = "--trace needs a file";
        break;
      }
    } else if (arg == "--tank" || arg == "--shell") {
      // The two options share their checks, and arg then picks the field to fill. Only the range
      // is tested here, not whether the tables hold that kind.
      long long n = 0;
      if (!value(text)) break;
      if (!ParseInteger(text, 1, n) || n > 1000000) {
        result.error = arg + " needs a whole number (a kind from the tables), not '" + text + "'";
        break;
      }
      (arg == "--tank" ? o.sandboxTank : o.sandboxShell) = static_cast<int>(n);
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) break;
      if (o.dataDir.empty()) {
        result.error = "--data-dir needs a folder";
        break;
      }
    } else if (arg == "--assets-dir") {
      // Unlike --data-dir, an empty value is let through and means the built-in asset folder.
      if (!value(o.assetsDir)) break;
    } else {
      // Arguments are compared whole, so "--frames=10" and stray words end up here as well.
      result.error = "unknown option '" + arg + "' (see --help)";
      break;
    }
  }
  // These checks wait until all options are read, so the order on the command line does not
  // matter: "--tank 3 --sandbox" is as good as the reverse. Each one runs only while there is no
  // error, which keeps the first message.
  if (result.error.empty() && !o.recordFile.empty() && !o.replayFile.empty()) {
    result.error = "--record and --replay cannot be combined";
  }
  if (result.error.empty() && !o.sandbox && (o.sandboxTank || o.sandboxShell)) {
    result.error = "--tank and --shell pick the kinds of a --sandbox fight";
  }
  if (result.error.empty() && o.dumpProfile && o.saveProfile) {
    result.error = "--dump-profile and --save-profile cannot be combined";
  }
  return result;
}
