#pragma once

#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/color.h"

namespace engine {

struct TrailSettings {
  float lifetime = 0.5f;     // seconds a laid point lasts
  float width = 0.25f;       // world units at the newest point; narrows to 0 at the oldest
  float minDistance = 0.1f;  // a new point is laid only this far from the last one
  Color color{1.0f, 1.0f, 1.0f, 0.8f};
  int maxPoints = 64;  // the oldest point is dropped beyond this
};

struct TrailPoint {
  Vector2 position{};
  float age = 0.0f;
};

// A ribbon left behind a moving object (a missile's smoke): points are laid as the object moves,
// fade over `lifetime`, and vanish. Storage is reserved once; laying points allocates nothing.
class Trail {
 public:
  explicit Trail(TrailSettings settings = {});

  // The object's current position; laid when it has moved at least `minDistance`.
  void AddPoint(Vector2 position);
  // Ages the points by `dt` seconds and drops those past their lifetime.
  void Advance(float dt);
  // Forgets every point (so a reused object does not draw a streak from its old place).
  void Clear() { points_.clear(); }

  const TrailSettings& settings() const { return settings_; }
  // Oldest first.
  const std::vector<TrailPoint>& points() const { return points_; }
  // Opacity factor 1..0 of a point by its age.
  float FadeOf(const TrailPoint& p) const;

 private:
  TrailSettings settings_;
  std::vector<TrailPoint> points_;
};

}  // namespace engine
