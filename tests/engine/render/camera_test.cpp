/*
 * Checks the camera's mapping between world units, the 0..1 viewport, screen units and pixels, and
 * the sign that angles take. A table of cameras crossed with a table of points covers the round
 * trips. The tests after it pin positions worked out by hand, because a round trip would also pass
 * if both directions shared one mistake.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"

namespace engine {
namespace {

struct CameraCase {
  const char* name;
  Vector2 position;
  float viewHeight;
  float rotation;
  int width;
  int height;
};

const CameraCase kCameras[] = {
    {"centred", {0.0f, 0.0f}, 20.0f, 0.0f, 1920, 1080},
    {"moved", {12.5f, -7.25f}, 20.0f, 0.0f, 1280, 720},
    {"zoomed", {-3.0f, 40.0f}, 8.0f, 0.0f, 800, 600},
    {"shaken", {5.0f, 5.0f}, 20.0f, 1.0f, 1920, 1080},
    {"quarter_turn", {1.0f, 2.0f}, 20.0f, 90.0f, 640, 360},
    {"portrait", {0.0f, 0.0f}, 20.0f, -33.0f, 720, 1280},
};

// The centred camera sees x from about -17.8 to 17.8 and y from -10 to 10, so (-30, 4) and (2.25,
// -11) lie outside its view: the conversions must not clamp.
const Vector2 kPoints[] = {{0.0f, 0.0f}, {17.0f, 9.5f}, {-30.0f, 4.0f}, {2.25f, -11.0f}};

void ExpectNear(Vector2 a, Vector2 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

TEST(RenderCameraTest, ConversionsRoundTrip) {
  for (const CameraCase& c : kCameras) {
    Camera cam(c.width, c.height, c.viewHeight);
    cam.SetPosition(c.position);
    cam.SetRotation(c.rotation);
    for (Vector2 p : kPoints) {
      const std::string what =
          std::string(c.name) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      ExpectNear(cam.ViewportToWorld(cam.WorldToViewport(p)), p, 1e-3f, what + " viewport");
      ExpectNear(cam.ScreenToWorld(cam.WorldToScreen(p)), p, 1e-3f, what + " screen");
      ExpectNear(cam.PixelToWorld(cam.WorldToPixel(p)), p, 1e-3f, what + " pixel");
      // Screen is the viewport scaled by the screen size; pixels flip y.
      const Vector2 v = cam.WorldToViewport(p);
      const Vector2 s = cam.WorldToScreen(p);
      // Pixel values run into the thousands, so float rounding gets a hundredth of a pixel here.
      ExpectNear(s, {v.x * c.width, v.y * c.height}, 1e-2f, what + " screen scale");
      ExpectNear(cam.WorldToPixel(p), {s.x, c.height - s.y}, 1e-2f, what + " pixel flip");
    }
  }
}

TEST(RenderCameraTest, ViewShowsTwentyUnitsTallAndAspectWide) {
  Camera cam(1920, 1080);
  cam.SetPosition({10.0f, 5.0f});
  EXPECT_FLOAT_EQ(cam.viewWidth(), 20.0f * 16.0f / 9.0f);
  // 1080 pixels over the default 20 units of height give 54 per unit.
  EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 54.0f);
  ExpectNear(cam.WorldToViewport({10.0f, 5.0f}), {0.5f, 0.5f}, 1e-6f, "centre");
  // Bottom left and top right corners of the view.
  const float halfW = cam.viewWidth() / 2.0f;
  ExpectNear(cam.WorldToViewport({10.0f - halfW, -5.0f}), {0.0f, 0.0f}, 1e-5f, "bottom left");
  ExpectNear(cam.WorldToViewport({10.0f + halfW, 15.0f}), {1.0f, 1.0f}, 1e-5f, "top right");
  ExpectNear(cam.WorldToPixel({10.0f - halfW, 15.0f}), {0.0f, 0.0f}, 1e-2f, "top left pixel");
  EXPECT_EQ(cam.screenSize(), Vector2(1920.0f, 1080.0f));
}

TEST(RenderCameraTest, RotationTurnsTheViewCounterClockwise) {
  Camera cam(1000, 1000, 10.0f);
  cam.SetRotation(90.0f);
  // The camera turns a quarter counter-clockwise, so the world seems to turn clockwise: what lies
  // above the camera shows on the screen's right, and what lies to its right shows below.
  ExpectNear(cam.WorldToViewport({0.0f, 4.0f}), {0.9f, 0.5f}, 1e-5f, "up shows right");
  // The view is 10 units tall, so 4 units are 0.4 of it: 0.5 - 0.4 = 0.1 here, and 0.5 + 0.4 = 0.9
  // above.
  ExpectNear(cam.WorldToViewport({4.0f, 0.0f}), {0.5f, 0.1f}, 1e-5f, "right shows down");
  ExpectNear(cam.ViewportToWorld({0.5f, 1.0f}), {-5.0f, 0.0f}, 1e-5f, "screen top is world left");
}

TEST(RenderCameraTest, RejectsDegenerateSizes) {
  Camera cam;
  // Pixels per unit is screen height over view height, which has no value at zero. For the screen,
  // one bad side is enough to be refused.
  EXPECT_THROW(cam.SetViewHeight(0.0f), Error);
  EXPECT_THROW(cam.SetScreenSize(0, 720), Error);
  EXPECT_THROW(cam.SetScreenSize(1280, -1), Error);
}

TEST(RenderCameraTest, RotateFollowsTheGameAngleConvention) {
  // Angle a turns the up vector counter-clockwise: 90 degrees points left.
  ExpectNear(Rotate({0.0f, 1.0f}, 90.0f), {-1.0f, 0.0f}, 1e-6f, "90");
  ExpectNear(Rotate({0.0f, 1.0f}, -90.0f), {1.0f, 0.0f}, 1e-6f, "-90");
  // Needs the tolerance: the sine of a rounded pi is not exactly zero.
  ExpectNear(Rotate({0.0f, 1.0f}, 180.0f), {0.0f, -1.0f}, 1e-6f, "180");
}

}  // namespace
}  // namespace engine
