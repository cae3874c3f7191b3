#pragma once

namespace engine {

// A straight (not premultiplied) RGBA colour multiplied into everything a skeleton draws; each
// channel 0..1. White leaves the pictures as they are.
struct Tint {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Tint&) const = default;
};

}  // namespace engine
