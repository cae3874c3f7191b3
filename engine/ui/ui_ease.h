#pragma once

#include <string_view>

#include "engine/anim/ease.h"

namespace engine {

// The eased progress (0..1, may overshoot for Back and Elastic) at time fraction `t` (clamped to
// 0..1), with tweeny's curves so that UI animations move like the game's tweens.
float EaseProgress(Ease ease, float t);

// The curve named `name` ("Linear", "OutQuad", ...), or false when the name is unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
