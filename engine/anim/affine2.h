#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/vector2.h"

namespace engine {

// A 2D affine transform (2x2 linear part plus translation) in y-up space. Rotations are degrees
// counter-clockwise.
struct Affine2 {
  float a = 1.0f, b = 0.0f;  // first row:  x' = a*x + b*y + tx
  float c = 0.0f, d = 1.0f;  // second row: y' = c*x + d*y + ty
  float tx = 0.0f, ty = 0.0f;

  // Translate * Rotate * Scale: scale first, then rotate, then move.
  static Affine2 FromTRS(Vector2 position, float degrees, Vector2 scale) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }

  // this * other: `other` applies first.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }

  Vector2 Translation() const { return {tx, ty}; }
  // The direction the transformed x axis points, in degrees counter-clockwise.
  float Rotation() const { return std::atan2(c, a) * 180.0f / std::numbers::pi_v<float>; }
  Vector2 Scale() const { return {std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)}; }
};

}  // namespace engine
