#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include <utility>
#include <vector>

namespace engine::analytics {

// A parameter value of an app event: text, whole number or real number, kept as given.
using AppEventValue = std::variant<std::string, std::int64_t, double>;
// Parameters in the order they are written.
using AppEventParameters = std::vector<std::pair<std::string, AppEventValue>>;

// Stand-in for the Facebook app-events library. Init() finishes after
// AnalyticsSettings::facebookInitSeconds of real time (through AnalyticsSim::Update) and then
// calls its completion callback on the main thread; the library is initialised from then on
// unless the settings say the initialisation fails. Each app event it receives is written to
// analytics/facebook.jsonl as
//   {"t":1.25,"name":"ZUV_AD_CONFIG","value":1.0,"params":{"LOAD_OK":1}}
// Parameters keep their types; "value" is the value to sum. App activations are not written.
class SimFacebookAppEvents {
 public:
  static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
  static bool IsInitialized();
  static void ActivateApp();
  static void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                          const AppEventParameters& parameters);
  static int activationCount();
  static int eventCount();
  static void Reset();
};

}  // namespace engine::analytics
