// The software renderer's short cuts for turned pictures and a slightly turned view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::Describe;
using testing::HeadlessFrame;
using testing::Same;

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};

using TurnedViewTest = HeadlessFrame;

// A view turned by a few degrees (the hit shake) is drawn straight and turned as one picture:
// everything still shows where the camera puts it, far from the centre too, and the corners the
// turn uncovers show the edge's colour, not garbage.
TEST_F(TurnedViewTest, SlightlyTurnedViewShowsEachPictureWhereTheCameraPutsIt) {
  const Picture* red = Solid("red", kRed, 10, 10);  // 1 x 1 unit
  const Picture* green = Solid("green", kGreen, 10, 10);
  const Vector2 places[] = {{8.0f, 3.5f}, {-8.0f, 3.5f}, {8.0f, -3.5f}, {-8.0f, -3.5f}};
  for (int i = 0; i < 4; ++i) {
    Sprite s;
    s.picture = i % 2 == 0 ? red : green;
    s.position = places[i];
    list.Add(s);
  }
  for (float degrees : {4.5f, -4.5f, 1.0f}) {
    camera.SetRotation(degrees);
    DrawFrame();
    for (int i = 0; i < 4; ++i) {
      const SDL_Color expected = i % 2 == 0 ? kRed : kGreen;
      EXPECT_TRUE(Same(AtWorld(places[i]), expected))
          << degrees << " degrees, picture " << i << ": " << Describe(AtWorld(places[i]));
      // Half a unit beyond its turned edge, on the far side from the centre.
      const Vector2 beyond{places[i].x * 1.1f, places[i].y};
      EXPECT_TRUE(Same(AtWorld(beyond), kBlue))
          << degrees << " degrees, beside picture " << i << ": " << Describe(AtWorld(beyond));
    }
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}}) {
      EXPECT_TRUE(Same(At(x, y), kBlue)) << degrees << " degrees, corner " << x << "," << y;
    }
  }
}

// A large picture drawn the same size at the same angle on two frames is drawn from a turned
// copy from the second on: the same pixels give or take a pixel at its edge; a picture turning
// every frame makes no copies.
TEST_F(TurnedViewTest, LargePictureAtOneAngleIsDrawnFromItsTurnedCopy) {
  Sprite big;
  big.picture = Solid("big", kRed, 160, 80);  // 16 x 8 units: about 160 x 80 pixels
  big.position = {0.3f, 0.0f};
  big.rotation = 20.0f;
  const DrawHandle handle = list.Add(big);
  DrawFrame();
  ASSERT_EQ(renderer->turnedCopies().size(), 0u) << "seen once: drawn directly";
  SurfacePtr direct = std::move(frame);
  DrawFrame();
  ASSERT_EQ(renderer->turnedCopies().size(), 1u);
  // Moved by a fraction of a pixel: still the copy, landing on whole pixels.
  list.sprite(handle).position.x += 0.04f;
  DrawFrame();
  EXPECT_EQ(renderer->turnedCopies().size(), 1u);
  int differing = 0;
  int red = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const SDL_Color a = At(x, y);
      const SDL_Color b = PixelOf(direct.get(), x, y);
      if (!Same(a, b, 8)) ++differing;
      if (Same(a, kRed)) ++red;
    }
  }
  EXPECT_GT(red, 8000) << "most of the picture shows";
  EXPECT_LT(differing, 400) << "only a rim of the edge may differ";

  for (int i = 1; i <= 5; ++i) {
    list.sprite(handle).rotation = 20.0f + 3.0f * static_cast<float>(i);
    DrawFrame();
  }
  EXPECT_EQ(renderer->turnedCopies().size(), 1u);
}

}  // namespace
}  // namespace engine
