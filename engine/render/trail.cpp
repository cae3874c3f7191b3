/*
 * Keeps a bounded list of timed points in laying order; every point ages by the same step, so the
 * order by age holds without sorting.
 */
#include "engine/render/trail.h"

#include <algorithm>

namespace engine {

Trail::Trail(TrailSettings settings) : settings_(settings) {
  settings_.maxPoints = std::max(2, settings_.maxPoints);
  points_.reserve(static_cast<std::size_t>(settings_.maxPoints));
}

void Trail::AddPoint(Vector2 position) {
  if (!points_.empty() &&
      Vector2::Distance(points_.back().position, position) < settings_.minDistance) {
    return;
  }
  // Making room before the push keeps the size within the reserved storage, so the vector need not
  // reallocate.
  if (points_.size() >= static_cast<std::size_t>(settings_.maxPoints))
    points_.erase(points_.begin());
  points_.push_back({position, 0.0f});
}

void Trail::Advance(float dt) {
  for (TrailPoint& p : points_) p.age += dt;
  // Points are oldest first, so the spent ones form a prefix.
  const auto firstLive = std::find_if(points_.begin(), points_.end(), [this](const TrailPoint& p) {
    return p.age < settings_.lifetime;
  });
  points_.erase(points_.begin(), firstLive);
}

float Trail::FadeOf(const TrailPoint& p) const {
  // Guards the division; with a lifetime of 0.5, an age of 0.125 gives 0.75.
  if (settings_.lifetime <= 0.0f) return 0.0f;
  return std::clamp(1.0f - p.age / settings_.lifetime, 0.0f, 1.0f);
}

}  // namespace engine
