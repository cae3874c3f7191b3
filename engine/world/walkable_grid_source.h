#pragma once

#include "engine/nav/grid_settings.h"
#include "engine/scene/behaviour.h"

namespace engine {

// The walkable-grid settings an arena template carries (node size, obstacle tag, clearance).
// Without explicit bounds the grid covers the bounds of the arena's edge-chain outline.
// World::ScanWalkableGrid reads it.
class WalkableGridSource : public Behaviour {
 public:
  const GridSettings& settings() const { return settings_; }
  GridSettings& settings() { return settings_; }
  bool hasBounds() const { return hasBounds_; }
  void SetBounds(Bounds bounds) {
    settings_.bounds = bounds;
    hasBounds_ = true;
  }

 private:
  GridSettings settings_;
  bool hasBounds_ = false;
};

}  // namespace engine
