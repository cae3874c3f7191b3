#pragma once

#include <string>
#include <vector>

namespace engine::analytics {

enum class DependencyStatus { Available, UnavailableOther };

// One event parameter as the Firebase-like service takes it: a name and a text value.
struct FirebaseParameter {
  std::string name;
  std::string value;
};

// Stand-in for the Firebase Analytics client: available once its dependency check has passed
// (after AnalyticsSettings::firebaseChecksBeforeAvailable refusals), then it writes every event
// it receives to analytics/firebase.jsonl as
//   {"t":1.25,"name":"ZUV_AD_CONFIG","params":{"LOAD_OK":"1"}}
// Names are cut to 40 characters and values to 100. Events logged before the check passed are
// the caller's to hold; the service drops them (as the real one would not have been set up).
class SimFirebaseAnalytics {
 public:
  static DependencyStatus CheckDependencies();
  static bool available();
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);
  // Events written so far in this process (tests).
  static int eventCount();
  // Back to "never checked" (tests; a new AnalyticsSim starts over as well).
  static void Reset();
};

}  // namespace engine::analytics
