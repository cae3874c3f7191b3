#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log. Debug lines are written only while the debug flag is on (a debug build, or
// the launcher's --debug). Lines go to standard error unless a sink is installed (tests capture
// them that way).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  static bool DebugEnabled();
  static void SetDebugEnabled(bool enabled);

  // Replaces the output; an empty sink restores standard error. Returns the previous sink.
  static Sink SetSink(Sink sink);
};

}  // namespace engine
