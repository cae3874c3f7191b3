#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nav/walkable_grid.h"
#include "engine/physics/bounds.h"

namespace engine::testing_support {

// A grid drawn as text, top row first: '#' blocked, anything else walkable. Node size 1,
// origin (0, 0).
inline WalkableGrid GridFromRows(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  WalkableGrid grid({0, 0}, 1.0f, width, height);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      grid.SetWalkable(x, height - 1 - row,
                       rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] != '#');
    }
  }
  return grid;
}

// Whether segment a-b passes through the open interior of rectangle r (touching its border
// does not count): Liang-Barsky clipping.
inline bool SegmentEntersRect(Vector2 a, Vector2 b, const Bounds& r, float margin = 1e-3f) {
  const Vector2 lo = r.min + Vector2{margin, margin};
  const Vector2 hi = r.max - Vector2{margin, margin};
  float t0 = 0.0f;
  float t1 = 1.0f;
  const Vector2 d = b - a;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

inline bool PathEntersAny(const std::vector<Vector2>& points, const std::vector<Bounds>& walls) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    for (const Bounds& w : walls) {
      if (SegmentEntersRect(points[i], points[i + 1], w)) return true;
    }
  }
  return false;
}

}  // namespace engine::testing_support
