#include "game/battle/t_utils.h"

#include <chrono>
#include <cmath>

namespace TUtils {

std::int32_t GetCurrentSeconds() {
  using namespace std::chrono;
  double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return static_cast<std::int32_t>(std::nearbyint(seconds));  // the default mode: ties to even
}

}  // namespace TUtils
