#pragma once

#include <cstdint>

// Outcome of an ad show as the game sees it.
enum class ADState : std::int32_t {
  IAD_CLOSE = 0,    // the interstitial was closed
  RAD_FAILD = 1,    // the rewarded video ended without a reward
  RAD_SUCCESS = 2,  // the rewarded video ended with a reward
};
