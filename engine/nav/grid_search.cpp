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

void GridSearch::Prepare(const WalkableGrid& grid) {
  const int width = grid.Width();
  const int height = grid.Height();
  stride_ = width + 2;
  const auto nodes = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height + 2);
  if (g_.size() != nodes) {
    open_.assign(nodes, 0);
    copied_ = 0;
    g_.assign(nodes, 0);
    parent_.assign(nodes, -1);
    seen_.assign(nodes, 0);
    closed_.assign(nodes, 0);
    stamp_ = 0;
  }
  // The border stays blocked; the inside is copied when the grid is another one or changed.
  if (copied_ != grid.Revision()) {
    copied_ = grid.Revision();
    std::fill(open_.begin(), open_.end(), 0);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = &open_[static_cast<std::size_t>((y + 1) * stride_ + 1)];
      for (int x = 0; x < width; ++x) row[x] = grid.Walkable(x, y) ? 1 : 0;
    }
  }
  if (++stamp_ == 0) {  // wrapped: old stamps could match again
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  heap_.clear();
  expanded_ = 0;
}

namespace {

bool Later(const auto& a, const auto& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.h != b.h) return a.h > b.h;
  return a.node > b.node;
}

}  // namespace

void GridSearch::Push(std::int32_t node, std::int32_t g) {
  const auto i = static_cast<std::size_t>(node);
  if (closed_[i] == stamp_) return;
  if (seen_[i] == stamp_ && g >= g_[i]) return;
  seen_[i] = stamp_;
  g_[i] = g;
  const std::int32_t h = Octile(node % stride_, node / stride_, goalX_, goalY_);
  heap_.push_back({g + h, h, node});
  std::push_heap(heap_.begin(), heap_.end(), Later<OpenEntry, OpenEntry>);
}

// Walks from `node` in the straight direction `step` until it leaves the open ground (-1), or
// reaches the end or a node where a side opens behind a blocked node (a turn may start there).
// `side` is the perpendicular step.
std::int32_t GridSearch::JumpStraight(std::int32_t node, std::int32_t step,
                                      std::int32_t side) const {
  const std::uint8_t* open = open_.data();
  for (;;) {
    node += step;
    if (open[node] == 0) return -1;
    if (node == goal_) return node;
    if ((open[node + side] != 0 && open[node - step + side] == 0) ||
        (open[node - side] != 0 && open[node - step - side] == 0)) {
      return node;
    }
  }
}

// Walks diagonally (both nodes beside each step open) until a straight jump from the reached
// node finds something, or the end is reached.
std::int32_t GridSearch::JumpDiagonal(std::int32_t node, std::int32_t stepX,
                                      std::int32_t stepY) const {
  const std::uint8_t* open = open_.data();
  for (;;) {
    if (open[node + stepX] == 0 || open[node + stepY] == 0) return -1;
    node += stepX + stepY;
    if (open[node] == 0) return -1;
    if (node == goal_) return node;
    if (JumpStraight(node, stepX, stepY) != -1 || JumpStraight(node, stepY, stepX) != -1) {
      return node;
    }
  }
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

std::size_t GridSearch::CountReachable(std::int32_t startNode) {
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  const std::int32_t s = stride_;
  const std::int32_t steps[8] = {1, -1, s, -s, 1 + s, 1 - s, -1 + s, -1 - s};
  cells_.clear();
  cells_.push_back(startNode);
  seen_[static_cast<std::size_t>(startNode)] = stamp_;
  for (std::size_t next = 0; next < cells_.size(); ++next) {
    const std::int32_t node = cells_[next];
    for (int k = 0; k < 8; ++k) {
      const std::int32_t n = node + steps[k];
      const auto ni = static_cast<std::size_t>(n);
      if (open_[ni] == 0 || seen_[ni] == stamp_) continue;
      if (k >= 4) {
        const std::int32_t dx = k < 6 ? 1 : -1;
        const std::int32_t dy = steps[k] - dx;
        if (open_[static_cast<std::size_t>(node + dx)] == 0 ||
            open_[static_cast<std::size_t>(node + dy)] == 0) {
          continue;
        }
      }
      seen_[ni] = stamp_;
      cells_.push_back(n);
    }
  }
  return cells_.size();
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

  Prepare(grid);
  const std::int32_t s = stride_;
  const std::int32_t startNode = (sy + 1) * s + sx + 1;
  goal_ = (ey + 1) * s + ex + 1;
  goalX_ = goal_ % s;
  goalY_ = goal_ / s;
  parent_[static_cast<std::size_t>(startNode)] = -1;
  Push(startNode, 0);

  bool found = false;
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), Later<OpenEntry, OpenEntry>);
    const OpenEntry top = heap_.back();
    heap_.pop_back();
    const auto ci = static_cast<std::size_t>(top.node);
    if (closed_[ci] == stamp_ || g_[ci] + top.h != top.f) continue;  // stale entry
    closed_[ci] = stamp_;
    ++expanded_;
    const std::int32_t node = top.node;
    if (node == goal_) {
      found = true;
      break;
    }
    const int cx = node % s;
    const int cy = node / s;
    const auto jumpTo = [&](std::int32_t jump) {
      if (jump < 0) return;
      const std::int32_t g = g_[ci] + Octile(cx, cy, jump % s, jump / s);
      const auto ji = static_cast<std::size_t>(jump);
      if (closed_[ji] == stamp_ || (seen_[ji] == stamp_ && g >= g_[ji])) return;
      parent_[ji] = node;
      Push(jump, g);
    };
    const std::int32_t parent = parent_[ci];
    if (parent < 0) {
      for (const std::int32_t step : {1, -1, s, -s}) {
        jumpTo(JumpStraight(node, step, step == 1 || step == -1 ? s : 1));
      }
      for (const std::int32_t stepX : {1, -1}) {
        for (const std::int32_t stepY : {s, -s}) jumpTo(JumpDiagonal(node, stepX, stepY));
      }
      continue;
    }
    const int px = parent % s;
    const int py = parent / s;
    const std::int32_t stepX = cx > px ? 1 : (cx < px ? -1 : 0);
    const std::int32_t stepY = cy > py ? s : (cy < py ? -s : 0);
    const std::uint8_t* open = open_.data();
    if (stepX != 0 && stepY != 0) {
      jumpTo(JumpStraight(node, stepX, s));
      jumpTo(JumpStraight(node, stepY, 1));
      jumpTo(JumpDiagonal(node, stepX, stepY));
      continue;
    }
    // Straight on, and the turns a blocked node behind a side forces.
    const std::int32_t step = stepX != 0 ? stepX : stepY;
    const std::int32_t side = stepX != 0 ? s : 1;
    jumpTo(JumpStraight(node, step, side));
    for (const std::int32_t turn : {side, -side}) {
      if (open[node + turn] != 0 && open[node - step + turn] == 0) {
        jumpTo(JumpStraight(node, turn, turn == 1 || turn == -1 ? s : 1));
        jumpTo(stepX != 0 ? JumpDiagonal(node, stepX, turn) : JumpDiagonal(node, turn, stepY));
      }
    }
  }
  if (!found) {
    expanded_ = CountReachable(startNode);
    return "the end point cannot be reached from the start point";
  }

  // Every node from the end back to the start: the jumps between the points run straight or
  // diagonally.
  cells_.clear();
  for (std::int32_t n = goal_; n != -1; n = parent_[static_cast<std::size_t>(n)]) {
    const std::int32_t p = parent_[static_cast<std::size_t>(n)];
    cells_.push_back(n);
    if (p == -1) break;
    const int dx = p % s - n % s;
    const int dy = p / s - n / s;
    const std::int32_t step = (dx > 0 ? 1 : (dx < 0 ? -1 : 0)) + (dy > 0 ? s : (dy < 0 ? -s : 0));
    for (std::int32_t m = n + step; m != p; m += step) cells_.push_back(m);
  }
  raw_.clear();
  raw_.push_back(startPoint);
  // Node centres strictly between the start and end nodes, start to end.
  for (std::size_t i = cells_.size(); i-- > 0;) {
    const std::int32_t n = cells_[i];
    if (n == startNode || n == goal_) continue;
    raw_.push_back(grid.CenterOf(n % s - 1, n / s - 1));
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
