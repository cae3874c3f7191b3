#pragma once

#include <string>

#include "engine/physics/bounds.h"

namespace engine {

// How the walkable grid is laid over an arena. Comes with the arena template.
struct GridSettings {
  Bounds bounds;                      // world units; the grid covers it with whole nodes
  float nodeSize = 1.0f;              // world units per node side
  std::string obstacleTag = "Block";  // static, solid colliders with this tag block nodes
  // Obstacles are grown by this many units (rounded corners) before they block nodes, so that
  // a path keeps a body of this radius off the walls. 0 blocks exactly the nodes walls touch.
  float clearance = 0.0f;
  // A start or end point inside a blocked node (or outside the grid) is moved to the nearest
  // walkable node within this many world units; farther than that the path fails.
  float maxSnapDistance = 4.0f;
};

}  // namespace engine
