/*
 * Sends the level helpers through one write function, which drops debug lines while they are
 * disabled and hands the rest to the installed sink, or to stderr when there is none. The flag is
 * atomic and read without the lock; the sink is used and replaced only under it.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace engine {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

std::atomic<bool>& DebugFlag() {
  // Built on first use, so logging works even from another file's static initialisers.
  static std::atomic<bool> flag{kDebugBuild};
  return flag;
}

// Worker threads (HTTP, path searches, simulated ad networks) may log too, so the sink is guarded;
// recursive, so that a sink may itself log without deadlocking.
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Debug(std::string_view line) {
  Write(LogLevel::Debug, line);
}
void Log::Info(std::string_view line) {
  Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
  Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
  Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
  if (level == LogLevel::Debug && !DebugEnabled()) return;
  std::lock_guard<std::recursive_mutex> lock(SinkMutex());
  if (CurrentSink()) {
    // Called with the lock held, so lines from different threads arrive one at a time and a slow
    // sink delays the other loggers.
    CurrentSink()(level, line);
    return;
  }
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

bool Log::DebugEnabled() {
  return DebugFlag().load(std::memory_order_relaxed);
}

void Log::SetDebugEnabled(bool enabled) {
  DebugFlag().store(enabled, std::memory_order_relaxed);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> lock(SinkMutex());
  // Hands back the previous sink so that a caller can restore it later.
  return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace engine
