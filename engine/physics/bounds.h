#pragma once

#include "engine/core/vector2.h"

namespace engine {

// An axis-aligned rectangle in world units.
struct Bounds {
  Vector2 min;
  Vector2 max;

  Vector2 Center() const { return (min + max) * 0.5f; }
  Vector2 Size() const { return max - min; }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace engine
