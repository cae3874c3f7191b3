/*
 * Holds the status texts for ad log events as string constants in three groups, for requests,
 * shows and chances to show, so that call sites share one spelling.
 */
#pragma once

namespace ZUVUtility {

// Status texts of the ad analytics events.
struct AdRequestStatus {
  static constexpr const char* REQUEST = "Request";
  static constexpr const char* Fail = "Fail";
  static constexpr const char* Fill = "Fill";
  static constexpr const char* LOAD_MANY_TIMES = "LoadManyTimes";
};

struct AdShowStatus {
  static constexpr const char* START = "Start";
  static constexpr const char* CANCEL = "Cancel";
  static constexpr const char* FINISH = "Finish";
};

struct AdChangeStatus {
  static constexpr const char* LIMITED_BY_INTERVAL = "LimitedByInterval";
  static constexpr const char* LIMITED_BY_MAX = "LimitedByMax";
  static constexpr const char* NO_AD = "NoAd";
  static constexpr const char* OK = "Ok";
  // Logged by the AdMob adapter when an expiry timer runs out, just before it loads a replacement.
  static constexpr const char* EXPIRE = "Expire";
};

}  // namespace ZUVUtility
