#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/nav/walkable_grid.h"

namespace engine {

// A* over the walkable grid with 8 neighbours, then string pulling by line of sight. A diagonal
// step is allowed only when both nodes beside it are walkable, so paths never cut a blocked
// corner. Step costs are 10 straight and 14 diagonal with the matching octile estimate; that
// estimate is consistent, so the open nodes' costs never spread over more than 28 and the open
// list is a ring of 32 buckets (constant time per node). Holds its work buffers between
// searches (no allocation once they have grown to the grid's size). One instance per thread.
class GridSearch {
 public:
  // Why a search failed; nullptr when it succeeded.
  using Failure = const char*;

  // Writes the smoothed waypoints from start to end into `waypoints` (cleared first). The first
  // waypoint is the start point and the last the end point, each replaced by the centre of the
  // nearest walkable node when it lies in a blocked node or outside the grid (within
  // maxSnapDistance world units). An unreachable end fails after visiting at most every node
  // reachable from the start.
  Failure Find(const WalkableGrid& grid, Vector2 start, Vector2 end, float maxSnapDistance,
               std::vector<Vector2>& waypoints);

  // Nodes expanded by the last search (for tests and benchmarks).
  std::size_t LastExpanded() const { return expanded_; }

 private:
  static constexpr std::size_t kBuckets = 32;  // > the largest step in estimated total cost

  void Prepare(std::size_t nodes);
  bool Snap(const WalkableGrid& grid, Vector2 p, float maxSnap, int& x, int& y,
            Vector2& point) const;
  void Smooth(const WalkableGrid& grid, std::vector<Vector2>& waypoints);

  std::vector<std::int32_t> g_;
  std::vector<std::int32_t> parent_;
  std::vector<std::uint32_t> seen_;    // == stamp_: g_ and parent_ hold this search's values
  std::vector<std::uint32_t> closed_;  // == stamp_: expanded in this search
  std::vector<std::int32_t> buckets_[kBuckets];  // open nodes by estimated total cost % 32
  std::vector<std::int32_t> cells_;
  std::vector<Vector2> raw_;
  std::uint32_t stamp_ = 0;
  std::size_t expanded_ = 0;
};

}  // namespace engine
