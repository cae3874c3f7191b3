#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/vector2.h"

namespace view_math {

// The up axis (0, 1) turned counter-clockwise by `degrees`: the direction of a game angle.
inline engine::Vector2 UpRotated(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  return {-std::sin(r), std::cos(r)};
}

}  // namespace view_math
