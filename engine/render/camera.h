#pragma once

#include "engine/core/vector2.h"

namespace engine {

// The orthographic camera of the arena view.
//
// The camera looks at `position` and shows `viewHeight` world units from the bottom to the top of
// the screen (20 by default, so a 16:9 screen shows about 35.6 x 20 units). The width follows the
// screen's aspect. `rotation` (degrees, counter-clockwise like every angle in the game) turns the
// view itself; the hit shake uses it.
//
// Three coordinate spaces besides the world:
//   viewport: 0..1 across the visible screen, origin bottom left, y up;
//   screen:   pixels, origin bottom left, y up (the viewport times the screen size);
//   pixel:    raster pixels, origin top left, y down (what SDL draws and what mouse events give).
class Camera {
 public:
  Camera() = default;
  Camera(int screenWidth, int screenHeight, float viewHeight = 20.0f);

  Vector2 position() const { return position_; }
  void SetPosition(Vector2 position) { position_ = position; }

  // World units from the bottom to the top of the screen; must be above 0.
  float viewHeight() const { return viewHeight_; }
  void SetViewHeight(float height);
  float viewWidth() const { return viewHeight_ * aspect(); }

  // Degrees counter-clockwise.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }

  // Screen size in pixels; both must be above 0.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Vector2 screenSize() const {
    return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
  }
  float aspect() const {
    return static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
  }
  // Pixels per world unit at the current zoom.
  float pixelsPerUnit() const { return static_cast<float>(screenHeight_) / viewHeight_; }

  Vector2 WorldToViewport(Vector2 world) const;
  Vector2 ViewportToWorld(Vector2 viewport) const;
  Vector2 WorldToScreen(Vector2 world) const;
  Vector2 ScreenToWorld(Vector2 screen) const;
  Vector2 WorldToPixel(Vector2 world) const;
  Vector2 PixelToWorld(Vector2 pixel) const;

 private:
  Vector2 position_{};
  float viewHeight_ = 20.0f;
  float rotation_ = 0.0f;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
};

// The vector v rotated counter-clockwise by `degrees`.
Vector2 Rotate(Vector2 v, float degrees);

}  // namespace engine
