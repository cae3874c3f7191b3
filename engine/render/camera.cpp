/*
 * Converts points between world, viewport, screen and pixel space for an orthographic view. A
 * world point is first taken into the camera's own frame and scaled to viewport fractions, then
 * multiplied by the screen size and, for pixels, flipped in y; the inverse functions undo these
 * steps in reverse order. The setters refuse sizes of 0 or below, which the divisions here rely
 * on.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/error.h"

namespace engine {

Vector2 Rotate(Vector2 v, float degrees) {
  const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Camera::Camera(int screenWidth, int screenHeight, float viewHeight) {
  SetScreenSize(screenWidth, screenHeight);
  SetViewHeight(viewHeight);
}

void Camera::SetViewHeight(float height) {
  // The negated test also refuses NaN, which `height <= 0` would let through.
  if (!(height > 0.0f)) throw Error("Camera view height must be above 0", "use about 20 units");
  viewHeight_ = height;
}

void Camera::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw Error("Camera screen size must be above 0, got " + std::to_string(width) + "x" +
                std::to_string(height));
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

Vector2 Camera::WorldToViewport(Vector2 world) const {
  // Into the camera's own frame: undo its offset, then its rotation.
  const Vector2 local = Rotate(world - position_, -rotation_);
  // With a view height of 20 and no rotation, a point 5 units above the camera gives y = 0.5 + 5 /
  // 20 = 0.75.
  return {0.5f + local.x / viewWidth(), 0.5f + local.y / viewHeight_};
}

Vector2 Camera::ViewportToWorld(Vector2 viewport) const {
  const Vector2 local{(viewport.x - 0.5f) * viewWidth(), (viewport.y - 0.5f) * viewHeight_};
  return position_ + Rotate(local, rotation_);
}

Vector2 Camera::WorldToScreen(Vector2 world) const {
  const Vector2 v = WorldToViewport(world);
  return {v.x * static_cast<float>(screenWidth_), v.y * static_cast<float>(screenHeight_)};
}

Vector2 Camera::ScreenToWorld(Vector2 screen) const {
  return ViewportToWorld(
      {screen.x / static_cast<float>(screenWidth_), screen.y / static_cast<float>(screenHeight_)});
}

Vector2 Camera::WorldToPixel(Vector2 world) const {
  const Vector2 s = WorldToScreen(world);
  return {s.x, static_cast<float>(screenHeight_) - s.y};
}

Vector2 Camera::PixelToWorld(Vector2 pixel) const {
  return ScreenToWorld({pixel.x, static_cast<float>(screenHeight_) - pixel.y});
}

}  // namespace engine
