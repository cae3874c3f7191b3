#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZUVUtility {

// One ad unit of a network, in priority order within its section.
struct AdUnit {
  std::string network;   // "Admob", "Facebook" or "Unity"
  std::string adUnitId;  // the network's unit (or placement) id
  int tryLoadTimes = 0;  // failed loads so far this run
  int sortIndex = 0;     // position in its array, set at start-up
  bool isLoaded = false; // an ad for this unit is loaded and not yet shown
};

// Interstitial rules and units.
struct _IAD {
  int interval = 0;          // seconds from the start of one show to the next
  int startFromSeconds = 0;  // none before this long after the manager started
  int startFromTimes = 0;    // chances refused before the first may be shown
  int max = 0;               // shows allowed while closes counted <= max; -1: no limit
  std::optional<std::vector<AdUnit>> adUnit;
};

// Rewarded rules and units.
struct _RAD {
  int max = -1;  // shows allowed while closes counted <= max; -1: no limit
  std::optional<std::vector<AdUnit>> adUnit;
};

// The ad configuration: the remote JSON record, its cached copy or the shipped default.
struct AdConfig {
  std::uint32_t MAX_LOAD_TIMES = 3;
  int IAD_SHOW_TIMES = 0;
  int RAD_SHOW_TIMES = 0;
  bool hasAdmobIad = false;
  bool hasAdmobRad = false;
  bool hasUnityIad = false;
  bool hasUnityRad = false;
  bool hasFacebookIad = false;
  bool hasFacebookRad = false;
  bool testMode = false;
  std::optional<std::string> UnityGameId;
  std::optional<std::string> AdmobAppId;
  std::optional<std::string> FBAppId;
  std::string name;
  int BigQueryLog = 0;
  _IAD IAD;
  _RAD RAD;
};

// Largest configuration text accepted (the answer of the server, the cache, the resource).
inline constexpr std::size_t kMaxAdConfigBytes = 64 * 1024;

// Reads a configuration by field name: missing keys keep their defaults, unknown keys are
// ignored, and null counts as missing. Refused (nothing returned, `error` says why, naming
// `source` and the key): text that is not a JSON object, too deep or too long, or a known key
// of the wrong type (a whole number where one is due, in the 32-bit range).
std::optional<AdConfig> ParseAdConfig(std::string_view text, std::string_view source,
                                      std::string* error = nullptr);

}  // namespace ZUVUtility
