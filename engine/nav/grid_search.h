#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/nav/walkable_grid.h"

namespace engine {

// Jump point search over the walkable grid with 8 neighbours, then string pulling by line of
// sight. A diagonal step is allowed only when both nodes beside it are walkable, so paths never
// cut a blocked corner. Step costs are 10 straight and 14 diagonal with the matching octile
// estimate, so the grid paths are as short as plain A* finds them; the jumps skip the runs of
// open ground between turning points, and only those points enter the open list (a binary
// heap). Ties are broken by fixed rules, so the same grid and ends give the same path every
// time. Holds its work buffers between searches (no allocation once they have grown to the
// grid's size). One instance per thread.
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

  // Nodes the last search expanded (for tests and benchmarks): the jump points it took from the
  // open list when it reached the end; when it could not, every node reachable from the start
  // (its jumps have then swept all of them).
  std::size_t LastExpanded() const { return expanded_; }

 private:
  struct OpenEntry {
    std::int32_t f;     // estimated total cost
    std::int32_t h;     // estimate left: among equal totals the one nearer the end goes first
    std::int32_t node;  // index in the bordered grid
  };

  void Prepare(const WalkableGrid& grid);
  void Push(std::int32_t node, std::int32_t g);
  std::int32_t JumpStraight(std::int32_t node, std::int32_t step, std::int32_t side) const;
  std::int32_t JumpDiagonal(std::int32_t node, std::int32_t stepX, std::int32_t stepY) const;
  std::size_t CountReachable(std::int32_t startNode);
  bool Snap(const WalkableGrid& grid, Vector2 p, float maxSnap, int& x, int& y,
            Vector2& point) const;
  void Smooth(const WalkableGrid& grid, std::vector<Vector2>& waypoints);

  // The grid copied with a blocked border one node wide, so that no step needs a bounds check:
  // node (x, y) is at (y + 1) * stride_ + x + 1.
  std::vector<std::uint8_t> open_;
  std::int32_t stride_ = 0;
  std::uint64_t copied_ = 0;  // Revision() of the grid open_ holds
  std::int32_t goal_ = -1;
  int goalX_ = 0;
  int goalY_ = 0;
  std::vector<std::int32_t> g_;
  std::vector<std::int32_t> parent_;
  std::vector<std::uint32_t> seen_;    // == stamp_: g_ and parent_ hold this search's values
  std::vector<std::uint32_t> closed_;  // == stamp_: expanded in this search
  std::vector<OpenEntry> heap_;
  std::vector<std::int32_t> cells_;
  std::vector<Vector2> raw_;
  std::uint32_t stamp_ = 0;
  std::size_t expanded_ = 0;
};

}  // namespace engine
