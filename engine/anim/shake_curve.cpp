/*
 * Build() lays out the extremes of a shake as evenly spaced points, and Sample() blends between
 * the two points around a given fraction. Before the first Build() there are two zero points, so
 * sampling gives 0.
 */
#include "engine/anim/shake_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"

namespace engine {

void ShakeCurve::Build(float strength, int vibrato, float randomness, bool fadeOut,
                       Random& random) {
  // A vibrato of 10 gives 20 swings and 22 points; the clamp to 32 gives 66, exactly the array's
  // size.
  const int swings = 2 * std::clamp(vibrato, 1, kMaxVibrato);
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  count_ = swings + 2;
  points_[0] = 0.0f;
  for (int k = 1; k <= swings; ++k) {
    const float base = (k % 2 == 1) ? 0.0f : 180.0f;
    const float turn = base + random.Range(-spread, spread);
    // With 4 swings the factors are 1, 0.75, 0.5 and 0.25.
    const float decay =
        fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(swings) : 1.0f;
    const float radians = turn * std::numbers::pi_v<float> / 180.0f;
    points_[static_cast<unsigned>(k)] = strength * decay * std::cos(radians);
  }
  points_[static_cast<unsigned>(count_ - 1)] = 0.0f;
}

float ShakeCurve::Sample(float fraction) const {
  if (fraction <= 0.0f) return points_[0];
  if (fraction >= 1.0f) return points_[static_cast<unsigned>(count_ - 1)];
  const int segments = count_ - 1;
  const float scaled = fraction * static_cast<float>(segments);
  // Keeps segment + 1 on a valid point if rounding lifts `scaled` to the segment count.
  const int segment = std::min(static_cast<int>(scaled), segments - 1);
  const float local = scaled - static_cast<float>(segment);
  const float smooth = 0.5f - 0.5f * std::cos(local * std::numbers::pi_v<float>);
  const float a = points_[static_cast<unsigned>(segment)];
  const float b = points_[static_cast<unsigned>(segment + 1)];
  return a + (b - a) * smooth;
}

}  // namespace engine
