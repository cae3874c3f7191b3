#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/physics/physics_handles.h"

namespace engine {

// Result slots of the overlap queries the game makes (its free-place tests use 5).
inline constexpr std::size_t kOverlapSlots = 5;
using OverlapBuffer = std::array<ColliderId, kOverlapSlots>;

// Which colliders a query sees. An empty tag means every tag.
struct QueryFilter {
  std::string_view tag;
  bool includeTriggers = true;
  bool staticOnly = false;  // only colliders of static bodies (walls, for the grid scan)
};

}  // namespace engine
