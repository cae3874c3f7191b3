#pragma once

#include <string>
#include <string_view>

namespace ZUVUtility {

// The ad library's debug logger. Writes only while the engine's debug flag is on (a debug build,
// or --debug), one entry per line: "\n[yyyy-MM-dd HH:mm:ss] [ZUVLogger] message\n" in local time.
// The colour and the clear flag are accepted for the callers' sake and not used.
class ZUVLogger {
 public:
  static bool LogEnabled;  // true; not consulted

  static void Log(std::string_view msg);
  static void Log(std::string_view msg, std::string_view color);
  static void PinLog(std::string_view msg, bool clearOld);
  static void PinLog(std::string_view msg, std::string_view color, bool clearOld);

  // The text one entry is written as (without the time lookup, for tests).
  static std::string Format(std::string_view localTime, std::string_view msg);
  // The local time now as "yyyy-MM-dd HH:mm:ss".
  static std::string LocalTimeText();
};

}  // namespace ZUVUtility
