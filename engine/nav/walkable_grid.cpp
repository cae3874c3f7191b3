/*
 * Turns the physics world's obstacles into a grid of walkable and blocked nodes and answers
 * geometric questions about it. Scan starts with every node open and blocks those whose box
 * overlaps an obstacle. World points are converted to node units by subtracting the origin and
 * dividing by the node size, and the queries then work on node indices, with everything outside
 * the grid counting as blocked.
 */
#include "engine/nav/walkable_grid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/error.h"
#include "engine/physics/physics_world.h"

namespace engine {

WalkableGrid::WalkableGrid(Vector2 origin, float nodeSize, int width, int height)
    : origin_(origin),
      nodeSize_(nodeSize),
      width_(width),
      height_(height),
      walkable_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1) {
  if (nodeSize <= 0.0f || width < 0 || height < 0) {
    throw Error("A walkable grid needs a positive node size and a non-negative size");
  }
}

WalkableGrid WalkableGrid::Scan(const PhysicsWorld& world, const GridSettings& settings) {
  const Vector2 size = settings.bounds.Size();
  if (settings.nodeSize <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
    throw Error("Walkable grid settings need a positive node size and non-empty bounds",
                "take them from the arena's outline");
  }
  // Rounds up so that the bounds are fully covered, less a small tolerance for float error: with
  // nodes of size 1, a width of 10.5 gives 11 nodes, but 10.00005 still gives 10.
  const int width = static_cast<int>(std::ceil(size.x / settings.nodeSize - 1e-4f));
  const int height = static_cast<int>(std::ceil(size.y / settings.nodeSize - 1e-4f));
  WalkableGrid grid(settings.bounds.min, settings.nodeSize, width, height);
  const QueryFilter walls{settings.obstacleTag, false, true};
  // Shrunk by a little more than Box2D's polygon skin, so a wall lying exactly on a node's
  // border does not block the node beside it.
  const float half = settings.nodeSize * 0.5f - 0.015f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (world.AnyOverlapBox(grid.CenterOf(x, y), {half, half}, settings.clearance, walls)) {
        grid.SetWalkable(x, y, false);
      }
    }
  }
  return grid;
}

std::size_t WalkableGrid::WalkableCount() const {
  return static_cast<std::size_t>(std::count(walkable_.begin(), walkable_.end(), 1));
}

void WalkableGrid::SetWalkable(int x, int y, bool walkable) {
  if (!Contains(x, y)) return;
  walkable_[static_cast<std::size_t>(y * width_ + x)] = walkable ? 1 : 0;
  // Renewed even when the node already had this value, so equal revisions mean equal nodes, but
  // different revisions may too.
  revision_ = NextRevision();
}

std::uint64_t WalkableGrid::NextRevision() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: callers need distinct numbers, and no other data is published through
  // the counter.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void WalkableGrid::NodeAt(Vector2 p, int& x, int& y) const {
  // Floor rather than a plain cast, which would round towards zero. The clamp then moves outside
  // points to the border node, and gives 0 for an empty grid.
  x = static_cast<int>(std::floor((p.x - origin_.x) / nodeSize_));
  y = static_cast<int>(std::floor((p.y - origin_.y) / nodeSize_));
  x = std::clamp(x, 0, std::max(0, width_ - 1));
  y = std::clamp(y, 0, std::max(0, height_ - 1));
}

bool WalkableGrid::IsInside(Vector2 p) const {
  // The upper edges are excluded, since a point on them would floor to an index one past the last
  // node.
  return p.x >= origin_.x && p.y >= origin_.y && p.x < origin_.x + nodeSize_ * width_ &&
         p.y < origin_.y + nodeSize_ * height_;
}

Vector2 WalkableGrid::CenterOf(int x, int y) const {
  return {origin_.x + (static_cast<float>(x) + 0.5f) * nodeSize_,
          origin_.y + (static_cast<float>(y) + 0.5f) * nodeSize_};
}

bool WalkableGrid::NearestWalkable(int x, int y, float maxDistance, int& outX, int& outY) const {
  if (Walkable(x, y)) {
    outX = x;
    outY = y;
    return true;
  }
  const int rings = static_cast<int>(std::ceil(maxDistance / nodeSize_));
  // Distances are compared as whole squared node counts. With maxDistance 4 and nodes of 1.5 the
  // ratio is about 2.67, so maxSq is 7 and rings is 3: offset (2, 1) with 5 qualifies, (2, 2) with
  // 8 does not.
  const int maxSq =
      static_cast<int>(std::floor((maxDistance / nodeSize_) * (maxDistance / nodeSize_)));
  int bestSq = std::numeric_limits<int>::max();
  for (int r = 1; r <= rings; ++r) {
    // Every node of ring r is at least r nodes away; a hit on an inner ring beats it.
    if (r * r > bestSq) break;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int sq = dx * dx + dy * dy;
        // Ties keep the first node found, the one with the lowest dy and then the lowest dx, so
        // the result is repeatable. The outputs stay untouched if nothing qualifies.
        if (sq > maxSq || sq >= bestSq || !Walkable(x + dx, y + dy)) continue;
        bestSq = sq;
        outX = x + dx;
        outY = y + dy;
      }
    }
  }
  return bestSq != std::numeric_limits<int>::max();
}

// Walks the nodes the segment passes through, in order (a grid traversal on node units).
bool WalkableGrid::LineOfSight(Vector2 a, Vector2 b) const {
  const float ax = (a.x - origin_.x) / nodeSize_;
  const float ay = (a.y - origin_.y) / nodeSize_;
  const float bx = (b.x - origin_.x) / nodeSize_;
  const float by = (b.y - origin_.y) / nodeSize_;
  int x = static_cast<int>(std::floor(ax));
  int y = static_cast<int>(std::floor(ay));
  const int endX = static_cast<int>(std::floor(bx));
  const int endY = static_cast<int>(std::floor(by));
  if (!Walkable(x, y)) return false;
  const float dx = bx - ax;
  const float dy = by - ay;
  const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int stepY = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // t runs from 0 at a to 1 at b. tDelta is the t needed to cross one node and tMax the t of the
  // next border: for ax 0.5 and dx 4 they are 0.25 and 0.125. An axis without movement gets
  // infinity, so its border is never chosen.
  const float tDeltaX = stepX != 0 ? std::abs(1.0f / dx) : kInf;
  const float tDeltaY = stepY != 0 ? std::abs(1.0f / dy) : kInf;
  float tMaxX = stepX > 0 ? (std::floor(ax) + 1.0f - ax) * tDeltaX
                          : (stepX < 0 ? (ax - std::floor(ax)) * tDeltaX : kInf);
  float tMaxY = stepY > 0 ? (std::floor(ay) + 1.0f - ay) * tDeltaY
                          : (stepY < 0 ? (ay - std::floor(ay)) * tDeltaY : kInf);
  // Each step crosses one node border; the walk ends at b's node (bounded by the node count
  // between the two points, so it always ends).
  int guard = std::abs(endX - x) + std::abs(endY - y) + 2;
  while ((x != endX || y != endY) && guard-- > 0) {
    // Both next borders lie beyond b, so the segment ends in the current node even if rounding
    // kept it from matching the end node.
    if (tMaxX > 1.0f && tMaxY > 1.0f) break;
    const float diff = tMaxX - tMaxY;
    if (std::abs(diff) < 1e-6f) {
      // Through a corner: the two side nodes must both be open (no squeezing between them).
      if (!Walkable(x + stepX, y) || !Walkable(x, y + stepY)) return false;
      x += stepX;
      y += stepY;
      tMaxX += tDeltaX;
      tMaxY += tDeltaY;
      // A corner step moves along both axes, so it uses up two of the border crossings counted in
      // guard.
      --guard;
    } else if (diff < 0) {
      x += stepX;
      tMaxX += tDeltaX;
    } else {
      y += stepY;
      tMaxY += tDeltaY;
    }
    if (!Walkable(x, y)) return false;
  }
  return true;
}

}  // namespace engine
