#include "engine/core/random.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Seed(std::uint64_t seed) {
  engine_.seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The standard distributions differ between library versions; this mapping is ours so that a
  // seed replays the same everywhere. Rejection keeps every value equally likely.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  if (min > max) std::swap(min, max);
  const double t = UnitInterval(engine_());
  if (t >= 1.0) return max;
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  const float result = static_cast<float>(value);
  return result > max ? max : (result < min ? min : result);
}

double Random::UnitInterval(std::uint64_t bits) {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both 0 and 1 reachable.
  constexpr std::uint64_t kSteps = (std::uint64_t{1} << 24) - 1;
  return static_cast<double>(bits >> 40) / static_cast<double>(kSteps);
}

float Random::Value() {
  return Range(0.0f, 1.0f);
}

Random& Random::Shared() {
  static Random shared;
  return shared;
}

int RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  double rounded;
  if (fraction > 0.5) {
    rounded = lower + 1.0;
  } else if (fraction < 0.5) {
    rounded = lower;
  } else {
    rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  }
  return static_cast<int>(rounded);
}

}  // namespace engine
