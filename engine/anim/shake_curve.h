#pragma once

#include <array>

namespace engine {

class Random;

// The offsets a rotation shake swings through, in degrees. A shake of `vibrato` oscillations has
// two extremes per oscillation (alternately positive and negative), framed by a zero at the start
// and at the end, so the offset always returns to exactly 0. Extremes are spaced evenly in time
// and joined by smooth (sine in-out) segments.
//
// `randomness` (degrees, 0..180) turns each extreme's swing direction by a random angle of up to
// that much, which scales the extreme by the cosine of the angle: 0 gives a regular swing, 90 a
// random amplitude of the same sign, 180 may flip the sign. With `fadeOut` the extremes shrink
// linearly towards the end.
class ShakeCurve {
 public:
  static constexpr int kMaxVibrato = 32;

  // `vibrato` is clamped to 1..kMaxVibrato. Draws 2 * vibrato numbers from `random`.
  void Build(float strength, int vibrato, float randomness, bool fadeOut, Random& random);

  // The offset at `fraction` (0..1) of the shake's duration; 0 at both ends.
  float Sample(float fraction) const;

  int pointCount() const { return count_; }
  float point(int index) const { return points_[static_cast<unsigned>(index)]; }

 private:
  std::array<float, 2 * kMaxVibrato + 2> points_{};
  int count_ = 2;
};

}  // namespace engine
