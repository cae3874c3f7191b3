#include "engine/nav/grid_search.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::int32_t kStraightCost = 10;
constexpr std::int32_t kDiagonalCost = 14;

std::int32_t Octile(int ax, int ay, int bx, int by) {
  const int dx = std::abs(ax - bx);
  const int dy = std::abs(ay - by);
  return kStraightCost * (std::max(dx, dy) - std::min(dx, dy)) + kDiagonalCost * std::min(dx, dy);
}

}  // namespace

void GridSearch::Prepare(std::size_t nodes) {
  if (g_.size() != nodes) {
    g_.assign(nodes, 0);
    parent_.assign(nodes, -1);
    seen_.assign(nodes, 0);
    closed_.assign(nodes, 0);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {  // wrapped: old stamps could match again
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  for (auto& bucket : buckets_) bucket.clear();
  expanded_ = 0;
}

bool GridSearch::Snap(const WalkableGrid& grid, Vector2 p, float maxSnap, int& x, int& y,
                      Vector2& point) const {
  int nx;
  int ny;
  grid.NodeAt(p, nx, ny);
  if (grid.IsInside(p) && grid.Walkable(nx, ny)) {
    x = nx;
    y = ny;
    point = p;
    return true;
  }
  // Outside the grid, the distance to the clamped node counts against the snap distance too.
  const float outside = grid.IsInside(p) ? 0.0f : Vector2::Distance(p, grid.CenterOf(nx, ny));
  if (outside > maxSnap) return false;
  if (!grid.NearestWalkable(nx, ny, maxSnap - outside, x, y)) return false;
  point = grid.CenterOf(x, y);
  return true;
}

GridSearch::Failure GridSearch::Find(const WalkableGrid& grid, Vector2 start, Vector2 end,
                                     float maxSnapDistance, std::vector<Vector2>& waypoints) {
  waypoints.clear();
  if (grid.NodeCount() == 0) return "no walkable grid has been scanned";
  int sx;
  int sy;
  int ex;
  int ey;
  Vector2 startPoint;
  Vector2 endPoint;
  if (!Snap(grid, start, maxSnapDistance, sx, sy, startPoint)) {
    return "the start point is not near any walkable node";
  }
  if (!Snap(grid, end, maxSnapDistance, ex, ey, endPoint)) {
    return "the end point is not near any walkable node";
  }

  const int width = grid.Width();
  Prepare(grid.NodeCount());
  const std::int32_t startNode = sy * width + sx;
  const std::int32_t goalNode = ey * width + ex;
  g_[static_cast<std::size_t>(startNode)] = 0;
  parent_[static_cast<std::size_t>(startNode)] = -1;
  seen_[static_cast<std::size_t>(startNode)] = stamp_;
  std::int32_t cursor = Octile(sx, sy, ex, ey);  // lowest estimated total cost still open
  buckets_[static_cast<std::size_t>(cursor) % kBuckets].push_back(startNode);
  std::size_t open = 1;

  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  bool found = false;
  while (open > 0) {
    auto* bucket = &buckets_[static_cast<std::size_t>(cursor) % kBuckets];
    while (bucket->empty()) {
      ++cursor;
      bucket = &buckets_[static_cast<std::size_t>(cursor) % kBuckets];
    }
    // Last in, first out: among equal estimates the most recently reached (deepest) node goes
    // first, which walks straight on instead of widening the front.
    const std::int32_t node = bucket->back();
    bucket->pop_back();
    --open;
    const auto ci = static_cast<std::size_t>(node);
    if (closed_[ci] == stamp_) continue;  // a stale, costlier entry
    const int cx = node % width;
    const int cy = node / width;
    if (g_[ci] + Octile(cx, cy, ex, ey) != cursor) continue;  // stale: reached more cheaply
    closed_[ci] = stamp_;
    ++expanded_;
    if (node == goalNode) {
      found = true;
      break;
    }
    for (int k = 0; k < 8; ++k) {
      const int nx = cx + kDx[k];
      const int ny = cy + kDy[k];
      if (!grid.Walkable(nx, ny)) continue;
      const bool diagonal = k >= 4;
      if (diagonal && (!grid.Walkable(nx, cy) || !grid.Walkable(cx, ny))) continue;
      const std::int32_t n = ny * width + nx;
      const auto ni = static_cast<std::size_t>(n);
      if (closed_[ni] == stamp_) continue;
      const std::int32_t g = g_[ci] + (diagonal ? kDiagonalCost : kStraightCost);
      if (seen_[ni] == stamp_ && g >= g_[ni]) continue;
      seen_[ni] = stamp_;
      g_[ni] = g;
      parent_[ni] = node;
      // Consistent estimate: cursor <= f <= cursor + 28, so the ring never wraps onto itself.
      const std::int32_t f = g + Octile(nx, ny, ex, ey);
      buckets_[static_cast<std::size_t>(f) % kBuckets].push_back(n);
      ++open;
    }
  }
  if (!found) return "the end point cannot be reached from the start point";

  cells_.clear();
  for (std::int32_t n = goalNode; n != -1; n = parent_[static_cast<std::size_t>(n)]) {
    cells_.push_back(n);
  }
  raw_.clear();
  raw_.push_back(startPoint);
  // Node centres strictly between the start and end nodes, start to end.
  for (std::size_t i = cells_.size(); i-- > 0;) {
    const std::int32_t n = cells_[i];
    if (n == startNode || n == goalNode) continue;
    raw_.push_back(grid.CenterOf(n % width, n / width));
  }
  raw_.push_back(endPoint);
  Smooth(grid, raw_);
  waypoints.assign(raw_.begin(), raw_.end());
  return nullptr;
}

// Greedy string pulling: from each kept waypoint, skip ahead to the farthest later waypoint in
// straight sight. Then drop any waypoint whose neighbours see each other (sight along a grid is
// not monotone, so the first pass can keep a few), until none is left to drop. Sight is tested
// against the grid, so a kept segment never enters a blocked node (and so never touches a wall
// the scan saw).
void GridSearch::Smooth(const WalkableGrid& grid, std::vector<Vector2>& points) {
  if (points.size() <= 2) return;
  std::size_t kept = 1;  // points[0] stays
  std::size_t i = 0;
  while (i + 1 < points.size()) {
    std::size_t j = i + 1;
    while (j + 1 < points.size() && grid.LineOfSight(points[i], points[j + 1])) ++j;
    points[kept++] = points[j];
    i = j;
  }
  points.resize(kept);
  for (bool dropped = true; dropped && points.size() > 2;) {
    dropped = false;
    std::size_t out = 1;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
      if (grid.LineOfSight(points[out - 1], points[k + 1])) {
        dropped = true;  // points[k] is redundant
      } else {
        points[out++] = points[k];
      }
    }
    points[out++] = points.back();
    points.resize(out);
  }
}

}  // namespace engine
