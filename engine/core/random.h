#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable random source. Everything random in the game draws from Random::Shared(), so
// a run with the same seed and the same input replays exactly.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0);

  void Seed(std::uint64_t seed);

  // Whole numbers in [min, max): max is excluded. Returns min when max <= min.
  int Range(int min, int max);
  // Real numbers in [min, max]: both ends included. Order of the arguments does not matter.
  float Range(float min, float max);
  // A real number in [0, 1].
  float Value();

  static Random& Shared();

  // The mapping of one raw 64-bit draw to [0, 1]: its top 24 bits in 2^24 - 1 even steps, so that
  // all zero bits give exactly 0 and all one bits exactly 1.
  static double UnitInterval(std::uint64_t bits);

 private:
  std::mt19937_64 engine_;
};

// Rounds to the nearest integer, sending halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

}  // namespace engine
