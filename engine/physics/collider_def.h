#pragma once

#include <string>

namespace engine {

// Settings shared by every collider shape. Offsets and sizes are in world units, relative to
// the body; angles in degrees counter-clockwise.
struct ColliderDef {
  std::string tag;        // free text, e.g. "Block"; compared exactly by queries
  bool trigger = false;   // reports contacts but never pushes
  float density = 1.0f;   // mass per square unit (dynamic bodies)
  float friction = 0.0f;  // 0 lets a driven body slide along walls without dragging
  float restitution = 0.0f;
};

// Which side of a closed edge chain blocks. Chain edges collide on one side only; queries and
// triggers see both sides.
enum class ChainFacing {
  Inward,   // an arena outline: bodies inside are kept in
  Outward,  // a closed obstacle: bodies outside are kept out
};

}  // namespace engine
