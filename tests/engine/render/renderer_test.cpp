#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/error.h"
#include "engine/core/resources.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::Describe;
using testing::HeadlessFrame;
using testing::Same;

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

using RenderFrameTest = HeadlessFrame;

TEST_F(RenderFrameTest, SpriteShowsWhereItIsAndBackgroundElsewhere) {
  Sprite s;
  s.picture = Solid("red", kRed);  // 2 x 2 units
  s.position = {-5.0f, 2.0f};
  list.Add(s);
  DrawFrame();
  // Inside the 2 x 2 square around (-5, 2) and just outside it.
  const struct {
    Vector2 world;
    bool red;
  } probes[] = {
      {{-5.0f, 2.0f}, true},  {{-5.9f, 2.9f}, true},  {{-4.1f, 1.1f}, true},
      {{-6.2f, 2.0f}, false}, {{-3.8f, 2.0f}, false}, {{-5.0f, 3.2f}, false},
      {{-5.0f, 0.8f}, false}, {{5.0f, -2.0f}, false}, {{0.0f, 0.0f}, false},
  };
  for (const auto& p : probes) {
    const SDL_Color c = AtWorld(p.world);
    EXPECT_EQ(Same(c, p.red ? kRed : kBlue), true)
        << "at (" << p.world.x << ", " << p.world.y << "): " << Describe(c);
  }
  EXPECT_EQ(renderer->stats().sprites, 1);
}

TEST_F(RenderFrameTest, RotationIsCounterClockwiseAboutThePivot) {
  Sprite bar;
  bar.picture = Solid("bar", kRed, 10, 40);  // 1 wide, 4 tall
  bar.pivot = Vector2{0.5f, 0.0f};           // its bottom centre
  bar.position = {0.0f, 0.0f};
  bar.rotation = 90.0f;  // the bar now points left from the pivot
  list.Add(bar);
  DrawFrame();
  EXPECT_TRUE(Same(AtWorld({-3.0f, 0.0f}), kRed)) << Describe(AtWorld({-3.0f, 0.0f}));
  EXPECT_TRUE(Same(AtWorld({3.0f, 0.0f}), kBlue)) << Describe(AtWorld({3.0f, 0.0f}));
  EXPECT_TRUE(Same(AtWorld({0.0f, 2.0f}), kBlue)) << Describe(AtWorld({0.0f, 2.0f}));
}

// Turned pictures go through a scratch area on the software renderer: each shows only its own
// pixels (nothing left over from the one before), keeps its tint and fade, and shows its part
// inside the frame when it lies across the frame's edge.
TEST_F(RenderFrameTest, TurnedPicturesShowOnlyTheirOwnPixels) {
  Sprite red;
  red.picture = Solid("bar", kRed, 10, 40);  // 1 wide, 4 tall, pivot at its centre
  red.position = {-4.0f, 0.0f};
  red.rotation = 90.0f;  // lies along x from -6 to -2
  list.Add(red);
  Sprite faded = red;
  faded.picture = Solid("white bar", kWhite, 10, 40);
  faded.position = {4.0f, 0.0f};
  faded.rotation = 45.0f;
  faded.tint = Color{0.0f, 1.0f, 0.0f, 1.0f};
  faded.alpha = 0.5f;
  list.Add(faded);
  Sprite edge = red;
  edge.position = {-10.0f, 3.0f};  // half of it beyond the left edge
  list.Add(edge);
  DrawFrame();
  const struct {
    const char* what;
    Vector2 world;
    SDL_Color expected;
  } cases[] = {
      {"the red bar's middle", {-4.0f, 0.0f}, kRed},
      {"the red bar's end", {-5.7f, 0.0f}, kRed},
      {"beside the red bar", {-4.0f, 1.5f}, kBlue},
      {"the faded green bar over the background", {4.0f, 0.0f}, {0, 128, 128, 255}},
      {"the faded bar's upper end, turned to the left", {3.0f, 1.0f}, {0, 128, 128, 255}},
      {"the faded bar's lower end, turned to the right", {5.0f, -1.0f}, {0, 128, 128, 255}},
      // The top rows of the faded bar's area, where a left-over red bar would show.
      {"beside the faded bar", {5.0f, 1.0f}, kBlue},
      {"the edge bar's part inside the frame", {-9.5f, 3.0f}, kRed},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Same(AtWorld(c.world), c.expected, 3))
        << c.what << ": " << Describe(AtWorld(c.world));
  }
  EXPECT_EQ(renderer->stats().sprites, 3);
}

TEST_F(RenderFrameTest, CameraRotationTurnsTheWholeView) {
  Sprite s;
  s.picture = Solid("red", kRed);
  s.position = {0.0f, 3.0f};
  list.Add(s);
  camera.SetRotation(90.0f);
  DrawFrame();
  // The camera turned counter-clockwise, so (0, 3) shows 3 units right of the centre.
  EXPECT_TRUE(Same(At(130, 50), kRed)) << Describe(At(130, 50));
  EXPECT_TRUE(Same(At(100, 20), kBlue)) << Describe(At(100, 20));
}

TEST_F(RenderFrameTest, TintAlphaAndShadowColourThePicture) {
  const Picture* white = Solid("white", kWhite);
  Sprite tinted;
  tinted.picture = white;
  tinted.position = {-6.0f, 0.0f};
  tinted.tint = colors::kGreen;
  tinted.rotation = 30.0f;  // turned pictures take the tint too
  Sprite faded;
  faded.picture = white;
  faded.position = {0.0f, 0.0f};
  faded.alpha = 0.5f;
  Sprite shadow;
  shadow.picture = white;
  shadow.position = {6.0f, 0.0f};
  shadow.material = Material::Shadow;
  shadow.shadowOffset = {1.0f, -1.0f};
  shadow.rotation = 45.0f;
  list.Add(tinted);
  list.Add(faded);
  list.Add(shadow);
  DrawFrame();
  EXPECT_TRUE(Same(AtWorld({-6.0f, 0.0f}), kGreen)) << Describe(AtWorld({-6.0f, 0.0f}));
  const SDL_Color half = AtWorld({0.0f, 0.0f});
  EXPECT_TRUE(Same(half, SDL_Color{128, 128, 255, 255}, 3)) << Describe(half);
  // The silhouette sits at the offset and darkens the ground; the picture's own place is bare.
  const SDL_Color dark = AtWorld({7.5f, -1.5f});
  EXPECT_LT(dark.b, 220) << Describe(dark);
  EXPECT_GT(dark.b, 100) << "translucent, not black: " << Describe(dark);
  EXPECT_LT(dark.r, 10);
  EXPECT_TRUE(Same(AtWorld({5.2f, 0.8f}), kBlue)) << Describe(AtWorld({5.2f, 0.8f}));
}

TEST_F(RenderFrameTest, LaterAndHigherItemsDrawOnTop) {
  Sprite low;
  low.picture = Solid("red", kRed);
  low.sort = {1, 0};
  Sprite high = low;
  high.picture = Solid("green", kGreen);
  high.sort = {0, 0};  // a lower layer: under the red one despite coming later
  Sprite later = low;
  later.picture = Solid("white", kWhite);
  later.position = {1.0f, 0.0f};  // same key as red, added after it: over it
  list.Add(low);
  list.Add(high);
  list.Add(later);
  DrawFrame();
  EXPECT_TRUE(Same(AtWorld({-0.5f, 0.0f}), kRed)) << Describe(AtWorld({-0.5f, 0.0f}));
  EXPECT_TRUE(Same(AtWorld({0.5f, 0.0f}), kWhite)) << Describe(AtWorld({0.5f, 0.0f}));
}

TEST_F(RenderFrameTest, OffScreenSpritesAreCulled) {
  Sprite s;
  s.picture = Solid("red", kRed);
  s.position = {40.0f, 0.0f};
  list.Add(s);
  s.position = {9.5f, 0.0f};  // partly visible: drawn
  list.Add(s);
  DrawFrame();
  EXPECT_EQ(renderer->stats().culled, 1);
  EXPECT_EQ(renderer->stats().sprites, 1);
}

int CountChanged(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      n += HeadlessFrame::IsBackground(HeadlessFrame::PixelOf(s, x, y)) ? 0 : 1;
  }
  return n;
}

TEST_F(RenderFrameTest, TextLabelRendersGlyphs) {
  ASSERT_TRUE(renderer->texts().ready());
  TextLabel label;
  label.text = "Lv 12";
  label.position = {0.0f, 0.0f};
  label.height = 2.0f;
  label.color = {1.0f, 1.0f, 0.0f, 1.0f};
  list.Add(label);
  DrawFrame();
  EXPECT_EQ(renderer->stats().texts, 1);
  // Glyph pixels around the centre, none far from it.
  EXPECT_GT(CountChanged(frame.get(), 60, 35, 140, 65), 150);
  EXPECT_EQ(CountChanged(frame.get(), 0, 0, 40, 100), 0);
  bool yellow = false;
  for (int x = 60; x < 140 && !yellow; ++x) {
    for (int y = 35; y < 65 && !yellow; ++y)
      yellow = Same(At(x, y), SDL_Color{255, 255, 0, 255}, 10);
  }
  EXPECT_TRUE(yellow) << "glyphs take the label's colour";
  // The same text again is served from the cache.
  const std::size_t cached = renderer->texts().size();
  DrawFrame();
  EXPECT_EQ(renderer->texts().size(), cached);
}

TEST_F(RenderFrameTest, ParticlesAndTrailsDraw) {
  ParticleItem sparks{ParticleBurst({.count = 24, .speedMin = 2.0f, .speedMax = 3.0f}, 5)};
  sparks.burst.Emit({-5.0f, 0.0f});
  list.Add(std::move(sparks));
  TrailItem smoke{Trail(
      {.lifetime = 2.0f, .width = 1.0f, .minDistance = 0.1f, .color = {1.0f, 1.0f, 1.0f, 1.0f}})};
  for (int i = 0; i <= 10; ++i) smoke.trail.AddPoint({2.0f + 0.6f * static_cast<float>(i), 0.0f});
  list.Add(std::move(smoke));
  list.Advance(0.1f);
  DrawFrame();
  EXPECT_GT(renderer->stats().particles, 0);
  EXPECT_EQ(renderer->stats().trailSegments, 10);
  EXPECT_GT(CountChanged(frame.get(), 20, 20, 80, 80), 20);    // sparks around (-5, 0)
  EXPECT_GT(CountChanged(frame.get(), 130, 45, 180, 55), 30);  // the ribbon along y = 0
}

TEST_F(RenderFrameTest, StretchedPicturesLookTheSameFromTheirKeptCopy) {
  // A gradient, so that the stretch's sampling shows; stretched, tinted and faded, and opaque
  // at full opacity. The first frame stretches it on the spot, later ones copy the kept copy:
  // the same pixels up to SDL's blend rounding (its stretching blend and its plain one differ
  // by a level or two per channel).
  SurfacePtr ramp(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32));
  for (int x = 0; x < 20; ++x) {
    const SDL_Rect column{x, 0, 1, 20};
    SDL_FillRect(ramp.get(), &column,
                 SDL_MapRGBA(ramp->format, static_cast<Uint8>(x * 12), 100,
                             static_cast<Uint8>(255 - x * 12), static_cast<Uint8>(120 + x * 6)));
  }
  const Picture* see = renderer->pictures().Add("ramp", ramp.get(), 10.0f);
  SDL_FillRect(ramp.get(), nullptr, SDL_MapRGBA(ramp->format, 200, 60, 20, 255));
  const Picture* solid = renderer->pictures().Add("solid", ramp.get(), 10.0f);
  const struct {
    const Picture* picture;
    Vector2 scale;
    Color tint;
    float alpha;
  } cases[] = {
      {see, {2.37f, 0.6f}, colors::kWhite, 1.0f},
      {see, {0.45f, 1.7f}, {0.5f, 1.0f, 0.8f, 1.0f}, 0.6f},
      {solid, {3.1f, 0.35f}, colors::kWhite, 1.0f},
  };
  for (const auto& c : cases) {
    list.Clear();
    Sprite s;
    s.picture = c.picture;
    s.position = {1.23f, -0.4f};
    s.scale = c.scale;
    s.tint = c.tint;
    s.alpha = c.alpha;
    list.Add(s);
    DrawFrame();
    SurfacePtr first = std::move(frame);
    for (int i = 0; i < 2; ++i) {
      DrawFrame();
      int differing = 0;
      std::string where;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          if (Same(PixelOf(first.get(), x, y), At(x, y), 2)) continue;
          if (differing++ == 0) {
            where = std::to_string(x) + "," + std::to_string(y) + " " +
                    Describe(PixelOf(first.get(), x, y)) + " then " + Describe(At(x, y));
          }
        }
      }
      EXPECT_EQ(differing, 0) << c.scale.x << " x " << c.scale.y << ", frame " << i + 2 << ": "
                              << where;
    }
    EXPECT_GT(CountChanged(first.get(), 0, 0, kWidth, kHeight), 50);
  }
  EXPECT_GE(renderer->scaledCopies().size(), 3u) << "later frames come from kept copies";
}

TEST_F(RenderFrameTest, SparksAcrossTheFrameEdgeShowTheirInsideHalf) {
  // Bursts on the left edge and in the top right corner: the parts inside the frame show, with
  // the same spread as a burst wholly inside (drawn in one call per burst, clipped by hand).
  const Vector2 origins[] = {{-10.0f, 0.0f}, {10.0f, 5.0f}, {0.0f, 0.0f}};
  for (const Vector2& at : origins) {
    ParticleItem sparks{ParticleBurst(
        {.count = 40, .speedMin = 2.0f, .speedMax = 3.0f, .startSize = 0.8f, .endSize = 0.8f}, 5)};
    sparks.burst.Emit(at);
    list.Add(std::move(sparks));
  }
  list.Advance(0.1f);
  DrawFrame();
  EXPECT_EQ(renderer->stats().particles, 120);
  const int inside = CountChanged(frame.get(), 70, 20, 130, 80);
  const int left = CountChanged(frame.get(), 0, 20, 30, 80);
  const int corner = CountChanged(frame.get(), 170, 0, 200, 30);
  EXPECT_GT(inside, 100);
  // About half of a burst on an edge is inside, a quarter in a corner.
  EXPECT_GT(left, inside / 4) << "left " << left << " inside " << inside;
  EXPECT_GT(corner, inside / 8) << "corner " << corner << " inside " << inside;
  EXPECT_LT(left, inside);
}

TEST_F(RenderFrameTest, ScreenshotIsAReadablePngOfTheFrame) {
  Sprite s;
  s.picture = Solid("red", kRed);
  s.position = {-5.0f, 2.0f};
  list.Add(s);
  DrawFrame();
  const auto file = std::filesystem::temp_directory_path() /
                    ("render_shot_" + std::to_string(::getpid()) + ".png");
  std::filesystem::remove(file);
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(loaded) << IMG_GetError();
  EXPECT_EQ(loaded->w, kWidth);
  EXPECT_EQ(loaded->h, kHeight);
  EXPECT_TRUE(Same(PixelOf(loaded.get(), 50, 30), kRed)) << Describe(PixelOf(loaded.get(), 50, 30));
  EXPECT_TRUE(Same(PixelOf(loaded.get(), 150, 70), kBlue));
  std::filesystem::remove(file);
  EXPECT_FALSE(renderer->SaveScreenshot(file.parent_path() / "no_such_dir" / "x.png"));
}

class RenderPictureCacheTest : public HeadlessFrame {
 protected:
  void SetUp() override {
    HeadlessFrame::SetUp();
    dir = std::filesystem::temp_directory_path() / ("render_pics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Images");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void WriteSvg(const std::string& name, int w, int h) {
    std::ofstream(dir / name) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w
                              << "' height='" << h << "' data-pivot='0.5 0.25'><rect width='" << w
                              << "' height='" << h << "' fill='#ff0000'/></svg>";
  }
  void WritePng(const std::string& name, int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), (dir / name).string().c_str()), 0);
  }
  std::filesystem::path dir;
};

TEST_F(RenderPictureCacheTest, SvgIsPreferredThenPngAndMissingIsRemembered) {
  WriteSvg("Images/both.svg", 200, 100);
  WritePng("Images/both.png", 50, 50);
  WritePng("Images/only_png.png", 150, 50);
  std::ofstream(dir / "Images/broken.svg") << "<svg";
  Resources resources(dir);
  const struct {
    const char* name;
    PictureResolver resolver;
  } resolvers[] = {{"folder", FolderResolver(dir)}, {"resources", ResourcesResolver(resources)}};
  for (const auto& r : resolvers) {
    SCOPED_TRACE(r.name);
    PictureCache cache(renderer->sdl(), r.resolver, 20.0f);
    const Picture* both = cache.Get("Images/both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->size, Vector2(2.0f, 1.0f));  // the SVG's size, not the PNG's
    EXPECT_EQ(both->pixelWidth, 40);             // rasterised at 20 pixels per unit
    EXPECT_EQ(both->pivot, Vector2(0.5f, 0.25f));
    EXPECT_TRUE(both->opaque);                  // its rectangle covers the whole document
    EXPECT_EQ(cache.Get("Images/both"), both);  // cached: the same picture

    const Picture* png = cache.Get("Images/only_png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->size, Vector2(1.5f, 0.5f));
    EXPECT_EQ(png->pixelWidth, 150);
    EXPECT_TRUE(png->opaque);

    EXPECT_EQ(cache.Get("Images/nothing"), nullptr);
    EXPECT_EQ(cache.Get("Images/broken"), nullptr);
    const std::size_t entries = cache.size();
    EXPECT_EQ(cache.Get("Images/nothing"), nullptr);
    EXPECT_EQ(cache.size(), entries);
  }
}

TEST_F(RenderPictureCacheTest, LoadedSvgDrawsItsColour) {
  WriteSvg("Images/red.svg", 200, 200);
  Sprite s;
  PictureCache cache(renderer->sdl(), FolderResolver(dir), 10.0f);
  s.picture = cache.Get("Images/red");
  ASSERT_NE(s.picture, nullptr);
  s.position = {0.0f, 0.0f};
  s.pivot = Vector2{0.5f, 0.5f};
  list.Add(s);
  DrawFrame();
  EXPECT_TRUE(Same(AtWorld({0.0f, 0.0f}), kRed)) << Describe(AtWorld({0.0f, 0.0f}));
  EXPECT_TRUE(Same(AtWorld({1.5f, 0.0f}), kBlue)) << Describe(AtWorld({1.5f, 0.0f}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The window renderer runs the same drawing code: with SDL's dummy video driver (set for every
// test) a window exists without a display, and its frame must match the offscreen one.
TEST(RenderWindowTest, WindowAndHeadlessDrawTheSamePicture) {
  RendererOptions options;
  options.resolver = FolderResolver(TANKARENA_TEST_ASSETS);
  options.pixelsPerUnit = 10.0f;
  std::unique_ptr<Renderer> window;
  try {
    window = Renderer::CreateWindowed("render test", 160, 90, options);
  } catch (const Error& e) {
    GTEST_SKIP() << "no window possible here: " << e.what();
  }
  auto offscreen = Renderer::CreateHeadless(160, 90, options);
  ASSERT_FALSE(window->headless());
  ASSERT_TRUE(offscreen->headless());
  EXPECT_EQ(window->width(), 160);
  EXPECT_EQ(window->height(), 90);

  auto draw = [](Renderer& r) {
    DrawList list;
    Sprite crate;
    crate.picture = r.pictures().Get("Images/Boxes/crate");
    crate.position = {-2.0f, 1.0f};
    crate.rotation = 30.0f;
    Sprite tile;
    tile.picture = r.pictures().Get("Images/Ground/ground_2");
    tile.position = {3.0f, -1.0f};
    tile.sort = {-1, 0};
    list.Add(crate);
    list.Add(tile);
    Camera camera(160, 90, 9.0f);
    r.Clear(Color::Hex(0x204020));
    r.Draw(list, camera);
    return r.Capture();
  };
  SurfacePtr a = draw(*window);
  SurfacePtr b = draw(*offscreen);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  int differing = 0;
  int drawn = 0;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 160; ++x) {
      const SDL_Color pa = HeadlessFrame::PixelOf(a.get(), x, y);
      const SDL_Color pb = HeadlessFrame::PixelOf(b.get(), x, y);
      differing += Same(pa, pb, 3) ? 0 : 1;
      drawn += Same(pb, SDL_Color{0x20, 0x40, 0x20, 255}, 0) ? 0 : 1;
    }
  }
  EXPECT_GT(drawn, 400) << "a crate and a 2 x 2 tile must show";
  EXPECT_LT(differing, 160 * 90 / 100) << "window and offscreen frames differ";
}

}  // namespace
}  // namespace engine
