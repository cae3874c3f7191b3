#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/nav/grid_settings.h"

namespace engine {

class PhysicsWorld;

// A rectangle of square nodes, each walkable or blocked. Node (0, 0) has its lower-left corner
// at `Origin()`; x grows right, y grows up. Immutable once shared with the search thread.
class WalkableGrid {
 public:
  WalkableGrid() = default;
  // All nodes walkable.
  WalkableGrid(Vector2 origin, float nodeSize, int width, int height);

  // Builds the grid over settings.bounds from the world's static, solid colliders tagged
  // settings.obstacleTag. Main thread (it reads the physics world).
  static WalkableGrid Scan(const PhysicsWorld& world, const GridSettings& settings);

  int Width() const { return width_; }
  int Height() const { return height_; }
  float NodeSize() const { return nodeSize_; }
  Vector2 Origin() const { return origin_; }
  std::size_t NodeCount() const { return walkable_.size(); }
  std::size_t WalkableCount() const;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // False outside the grid.
  bool Walkable(int x, int y) const {
    return Contains(x, y) && walkable_[static_cast<std::size_t>(y * width_ + x)] != 0;
  }
  void SetWalkable(int x, int y, bool walkable);
  // Changes with every SetWalkable and differs between grids built apart; a copy keeps it (it
  // holds the same nodes). Lets a search keep its own copy of the nodes between searches.
  std::uint64_t Revision() const { return revision_; }

  // The node containing p, clamped to the grid.
  void NodeAt(Vector2 p, int& x, int& y) const;
  bool IsInside(Vector2 p) const;
  Vector2 CenterOf(int x, int y) const;
  // The walkable node nearest to node (x, y) by centre distance, within maxDistance world
  // units; false when there is none.
  bool NearestWalkable(int x, int y, float maxDistance, int& outX, int& outY) const;
  // Whether the segment a-b runs through walkable nodes only. Where it passes exactly through
  // a node corner, both nodes beside the corner must be walkable.
  bool LineOfSight(Vector2 a, Vector2 b) const;

 private:
  Vector2 origin_;
  float nodeSize_ = 1.0f;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> walkable_;
  std::uint64_t revision_ = NextRevision();

  static std::uint64_t NextRevision();
};

}  // namespace engine
