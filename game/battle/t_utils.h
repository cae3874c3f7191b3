#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/random.h"

// Small utilities of the profile and garage code.
namespace TUtils {

// Whole seconds from 1970-01-01 00:00 UTC to now, rounded to the nearest (ties to even).
std::int32_t GetCurrentSeconds();

// Shuffles in place: for each index i from 0 to count - 2, swap it with a uniform j in
// [i, count). Draws from engine::Random::Shared().
template <typename T>
void ListRandom(std::vector<T>& list) {
  int count = static_cast<int>(list.size());
  for (int i = 0; i + 1 < count; ++i) {
    int j = engine::Random::Shared().Range(i, count);
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
  }
}

}  // namespace TUtils
