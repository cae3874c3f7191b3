#pragma once

#include <functional>
#include <string>

namespace engine::adsim {

// Stand-in for the Unity Ads client library: it is polled. After Initialize() the library
// loads every placement it is asked about by itself and keeps it loaded (a failed fill is
// retried after the network's latency); IsReady() tells whether a placement can be shown.
// A show reports its result through the callback, on the main thread. Placements whose id
// contains "reward" (any case) are rewarded: closing one before its end gives Skipped.
enum class SimShowResult { Failed, Skipped, Finished };

struct SimShowOptions {
  std::function<void(SimShowResult)> resultCallback;
};

class SimUnityAds {
 public:
  static bool isSupported();
  static bool isInitialized();
  // Initialisation finishes after the network's latency.
  static void Initialize(const std::string& gameId, bool testMode);
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId, SimShowOptions options);
  static const char* ResultName(SimShowResult result);
  // Forgets the initialisation and every placement (tests).
  static void Reset();
};

}  // namespace engine::adsim
