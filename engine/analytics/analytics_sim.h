#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::analytics {

// How the two analytics stand-ins behave. Both append what they receive to JSON-lines files in
// `folder` (nothing is written when it is empty).
struct AnalyticsSettings {
  std::filesystem::path folder;
  // Dependency checks that answer "unavailable" before the Firebase-like service is available.
  int firebaseChecksBeforeAvailable = 1;
  // Seconds of real time the Facebook-like library takes to finish its initialisation.
  double facebookInitSeconds = 0.2;
  // The Facebook-like initialisation ends without the library being initialised.
  bool facebookInitFails = false;
};

// The services' documented limits: names of at most 40 characters, text values of at most 100.
inline constexpr std::size_t kMaxNameLength = 40;
inline constexpr std::size_t kMaxTextValueLength = 100;

// Shared state of the analytics stand-ins: settings, the run's clock for the "t" field, the
// open files and pending callbacks. Main thread only; Update() runs the callbacks that are due.
class AnalyticsSim {
 public:
  using Clock = std::function<double()>;

  AnalyticsSim();
  explicit AnalyticsSim(AnalyticsSettings settings);
  ~AnalyticsSim();
  AnalyticsSim(const AnalyticsSim&) = delete;
  AnalyticsSim& operator=(const AnalyticsSim&) = delete;

  const AnalyticsSettings& settings() const { return settings_; }
  // Seconds since the run started, for "t"; by default the shared frame time's real-time reading
  // (in headless runs the sum of the frame times).
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  double Now() const;

  // Advances the stand-ins' own timers by `seconds` of real time and runs what is due.
  void Update(double seconds);
  // Runs `callback` once `seconds` of Update time have passed (0: at the next Update).
  void After(double seconds, std::function<void()> callback);

  // Cuts `text` to `limit` characters (whole UTF-8 sequences), logging the first cut of each
  // distinct text once.
  std::string Limit(std::string_view text, std::size_t limit, std::string_view what);

  // Appends one JSON object as a line to analytics/<file> under the folder.
  void Append(const std::string& file, const nlohmann::ordered_json& line);

  static AnalyticsSim& Shared();
  static void InstallShared(AnalyticsSim* sim);

 private:
  struct Pending {
    double at;
    std::uint64_t serial;
    std::function<void()> callback;
  };

  AnalyticsSettings settings_;
  Clock clock_;
  double elapsed_ = 0.0;
  std::uint64_t serial_ = 0;
  std::vector<Pending> pending_;
  std::set<std::string> warned_;
  std::vector<std::pair<std::string, std::ofstream>> files_;
  bool folderFailed_ = false;
};

}  // namespace engine::analytics
