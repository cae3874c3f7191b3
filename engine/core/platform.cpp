/*
 * Keeps process-wide platform settings and counters in one mutex-guarded object and hands allowed
 * URLs to the desktop. Members that touch this state lock it for their own read or write, so two
 * calls in a row are not one atomic step. OpenURL records each request first, then starts xdg-open
 * only when the windowed flag is set and the scheme is on the list.
 */
#include "engine/core/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

struct PlatformState {
  std::mutex mutex;
  std::string appVersion = "1.0";
  std::string appIdentifier = "com.tankarena.game";
  bool networkReachable = true;
  bool windowed = false;
  int openedUrls = 0;
  std::string lastUrl;
  int hapticPulses = 0;
};

// Built on the first call, and C++ constructs it once even when threads race for it. The mutex is
// not taken here: callers lock it themselves.
PlatformState& State() {
  static PlatformState state;
  return state;
}

// Only web pages and the store are handed to the desktop; anything else (file:, javascript:,
// custom handlers) is logged and dropped.
bool HasOpenableScheme(std::string_view url) {
  static constexpr const char* kSchemes[] = {"http://", "https://", "market://"};
  for (const char* scheme : kSchemes) {
    const std::size_t length = std::strlen(scheme);
    if (url.size() <= length) continue;
    bool match = true;
    for (std::size_t i = 0; i < length && match; ++i) {
      match = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
    }
    if (match) return true;
  }
  return false;
}

void SpawnDesktopOpener(const std::string& url) {
  // argv holds the URL as one entry: no shell ever parses it.
  std::string program = "xdg-open";
  std::string argument = url;
  // posix_spawnp takes pointers to writable characters, hence the local copies, and needs the
  // closing null to find the end of the list.
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // The error number is the return value, not errno, so strerror is given the result.
  const int result =
      ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (result != 0) {
    Log::Warning(std::string("OpenURL: cannot start xdg-open: ") + std::strerror(result));
    return;
  }
  // Reap the opener when it ends so that no zombie is left behind.
  std::thread([child] {
    // waitpid blocks until the opener ends, so it gets its own thread; the pid is captured by
    // value because the function has returned by then.
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
}

}  // namespace

std::string Platform::PlatformText() {
  return "PC";
}

std::string Platform::AppVersion() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().appVersion;
}

void Platform::SetAppVersion(std::string version) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().appVersion = std::move(version);
}

std::string Platform::AppIdentifier() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().appIdentifier;
}

void Platform::SetAppIdentifier(std::string id) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().appIdentifier = std::move(id);
}

bool Platform::NetworkReachable() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().networkReachable;
}

void Platform::SetNetworkReachable(bool reachable) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().networkReachable = reachable;
}

void Platform::OpenURL(const std::string& url) {
  // The flag is copied out so that logging and spawning run without the lock; a log sink that
  // called a Platform getter would otherwise lock the same mutex twice.
  bool windowed = false;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Refused and headless requests are counted and remembered too.
    ++State().openedUrls;
    State().lastUrl = url;
    windowed = State().windowed;
  }
  const bool openable = HasOpenableScheme(url);
  Log::Info("OpenURL: " + url +
            (!openable ? " (scheme not allowed, not opened)"
                       : (windowed ? "" : " (headless, not opened)")));
  if (windowed && openable) SpawnDesktopOpener(url);
}

void Platform::SetWindowed(bool windowed) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().windowed = windowed;
}

bool Platform::Windowed() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().windowed;
}

bool Platform::IsOpenableUrl(const std::string& url) {
  return HasOpenableScheme(url);
}

// The version, identifier, network and windowed settings are left as they are.
void Platform::ResetCounters() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().openedUrls = 0;
  State().lastUrl.clear();
  State().hapticPulses = 0;
}

int Platform::openedUrlCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().openedUrls;
}

const std::string& Platform::lastOpenedUrl() {
  // The reference stays valid; it is read on the main thread, which is the only caller of OpenURL.
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().lastUrl;
}

void Platform::HapticPulse() {
  std::lock_guard<std::mutex> lock(State().mutex);
  ++State().hapticPulses;
}

int Platform::hapticPulseCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().hapticPulses;
}

}  // namespace engine
