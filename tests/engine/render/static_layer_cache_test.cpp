#include "engine/render/static_layer_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render_fixture.h"

namespace engine {
namespace {

using testing::Describe;
using testing::HeadlessFrame;

// An arena floor of still tiles (patterned, so a pixel out of place shows), a see-through
// patch, a turned still block with its shadow and a wall above the track marks, under moving
// things; drawn through the static layer cache by one renderer and with every sprite drawn one
// by one by another.
class StaticLayerTest : public HeadlessFrame {
 protected:
  struct Pictures {
    const Picture* checker = nullptr;
    const Picture* stone = nullptr;
    const Picture* patch = nullptr;
    const Picture* wall = nullptr;
    const Picture* mark = nullptr;
    const Picture* tank = nullptr;
  };

  void SetUp() override {
    HeadlessFrame::SetUp();
    RendererOptions options;
    options.pixelsPerUnit = 10.0f;
    other_ = Renderer::CreateHeadless(kWidth, kHeight, std::move(options));
    cached_.Clear();
    direct_.Clear();
    cachedPictures_ = Make(*renderer);
    directPictures_ = Make(*other_);
    Fill(cached_, true, cachedPictures_);
    Fill(direct_, false, directPictures_);
  }

  Pictures Make(Renderer& r) {
    Pictures p;
    p.checker = Checker(r, "checker", {200, 180, 120, 255}, {150, 120, 80, 255});
    p.stone = Checker(r, "stone", {120, 120, 130, 255}, {90, 90, 100, 255});
    p.patch = Checker(r, "patch", {40, 90, 30, 120}, {40, 90, 30, 60});
    p.wall = Checker(r, "wall", {220, 40, 40, 255}, {220, 40, 40, 255});
    p.mark = Checker(r, "mark", {0, 0, 0, 160}, {0, 0, 0, 160});
    p.tank = Checker(r, "tank", {40, 200, 60, 255}, {40, 200, 60, 255});
    return p;
  }

  // A picture of 4 x 4 pixel squares of two colours, 20 x 20 pixels (2 x 2 units).
  static const Picture* Checker(Renderer& r, const std::string& name, SDL_Color a, SDL_Color b) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const SDL_Color c = ((x / 4 + y / 4) % 2 == 0) ? a : b;
        const SDL_Rect px{x, y, 1, 1};
        SDL_FillRect(s.get(), &px, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
      }
    }
    return r.pictures().Add(name, s.get(), 10.0f);
  }

  void Fill(DrawList& l, bool still, const Pictures& p) {
    auto add = [&](const Picture* picture, Vector2 at, int layer, int order, bool isStill) {
      Sprite s;
      s.picture = picture;
      s.position = at;
      s.sort = {layer, order};
      s.still = isStill && still;
      return l.Add(s);
    };
    // Ground 60 x 30 units, more than the view in every direction and across chunk edges.
    for (int y = -8; y < 8; ++y) {
      for (int x = -15; x < 15; ++x) {
        const DrawHandle h = add(
            (x + y) % 3 == 0 ? p.stone : p.checker,
            {2.0f * static_cast<float>(x) + 1.0f, 2.0f * static_cast<float>(y) + 1.0f}, 0, 0, true);
        if (x == 2 && y == 0) tile_ = h;
      }
    }
    add(p.patch, {-3.2f, 1.7f}, 0, 1, true);
    Sprite block;
    block.picture = p.stone;
    block.position = {6.3f, -2.1f};
    block.rotation = 30.0f;
    block.sort = {0, 3};
    block.still = still;
    Sprite shadow = block;
    shadow.material = Material::Shadow;
    shadow.sort.order = 2;
    l.Add(shadow);
    l.Add(block);
    mark_h_ = add(p.mark, {-1.0f, -1.0f}, 1, 0, false);
    for (int i = 0; i < 5; ++i) add(p.wall, {-4.5f + static_cast<float>(i), 3.5f}, 5, 0, true);
    Sprite tank;
    tank.picture = p.tank;
    tank.position = {1.3f, 0.4f};
    tank.rotation = 12.0f;
    tank.sort = {10, 0};
    tank_h_ = l.Add(tank);
  }

  // The cached list through `renderer`, the direct one through the other.
  SurfacePtr Draw(const DrawList& l, const Camera& view) {
    Renderer& r = &l == &cached_ ? *renderer : *other_;
    r.Clear(kBackground);
    r.Draw(l, view);
    return r.Capture();
  }

  // Pixels that differ between two frames.
  static int Differing(SDL_Surface* a, SDL_Surface* b, std::string* first = nullptr) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color pa = PixelOf(a, x, y);
        const SDL_Color pb = PixelOf(b, x, y);
        if (pa.r != pb.r || pa.g != pb.g || pa.b != pb.b) {
          if (n++ == 0 && first != nullptr) {
            *first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " + Describe(pa) +
                     " vs " + Describe(pb);
          }
        }
      }
    }
    return n;
  }

  void ExpectSameFrames(const Camera& view, const std::string& what, bool served = true) {
    SurfacePtr direct = Draw(direct_, view);
    EXPECT_EQ(other_->stats().stillChunks, 0);
    SurfacePtr cached = Draw(cached_, view);
    EXPECT_EQ(renderer->stats().stillChunks > 0, served)
        << what << (served ? ": the cache must serve the frame" : ": the cache must stand back");
    EXPECT_EQ(renderer->stats().sprites, other_->stats().sprites) << what;
    std::string first;
    EXPECT_EQ(Differing(direct.get(), cached.get(), &first), 0) << what << ": first at " << first;
  }

  std::unique_ptr<Renderer> other_;
  Pictures cachedPictures_;
  Pictures directPictures_;
  DrawList cached_;
  DrawList direct_;
  DrawHandle tile_{};
  DrawHandle mark_h_{};
  DrawHandle tank_h_{};
};

TEST_F(StaticLayerTest, CachedFramesMatchDirectDrawingPixelForPixelWhileTheViewScrolls) {
  // Whole-pixel camera positions (10 pixels per unit), scrolling across chunk edges and back,
  // so chunks are built, reused and recycled.
  const Vector2 path[] = {{0.0f, 0.0f},    {3.7f, -1.2f}, {25.6f, 0.0f}, {-12.8f, 6.4f},
                          {-30.0f, -7.3f}, {0.0f, 0.0f},  {3.7f, -1.2f}};
  for (const Vector2& at : path) {
    Camera view = camera;
    view.SetPosition(at);
    ExpectSameFrames(view, "camera at " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
}

TEST_F(StaticLayerTest, AStillSpriteChangedInAnyWayShowsOnTheNextFrame) {
  Camera view = camera;
  view.SetPosition({2.0f, 0.5f});
  const struct {
    const char* what;
    std::function<void(DrawList&, DrawHandle)> change;
    bool served = true;
  } changes[] = {
      {"picture",  // the third tile's stone for the changed tile's checker
       [](DrawList& l, DrawHandle h) {
         l.sprite(h).picture = l.sprite(DrawHandle{DrawKind::Sprite, 2}).picture;
       }},
      {"tint",
       [](DrawList& l, DrawHandle h) {
         l.sprite(h).tint = {0.2f, 1.0f, 1.0f, 1.0f};
       }},
      {"moved",
       [](DrawList& l, DrawHandle h) {
         l.sprite(h).position += Vector2{0.5f, 0.3f};
       }},
      {"turned", [](DrawList& l, DrawHandle h) { l.sprite(h).rotation = 45.0f; }},
      {"faded", [](DrawList& l, DrawHandle h) { l.sprite(h).alpha = 0.3f; }},
      {"hidden", [](DrawList& l, DrawHandle h) { l.sprite(h).visible = false; }},
      // A moving tile among the floor's: the floor is drawn one by one around it.
      {"no longer still", [](DrawList& l, DrawHandle h) { l.sprite(h).still = false; }, false},
      {"removed", [](DrawList& l, DrawHandle h) { l.Remove(h); }},
      {"added",
       [](DrawList& l, DrawHandle h) {
         Sprite s;
         s.picture = l.sprite(h).picture;
         s.position = {3.5f, -2.6f};  // across four tiles
         s.still = true;
         l.Add(s);
       }},
  };
  for (const auto& c : changes) {
    SetUp();
    ExpectSameFrames(view, std::string(c.what) + ", before");
    c.change(cached_, tile_);
    c.change(direct_, tile_);
    ExpectSameFrames(view, c.what, c.served);
  }
}

TEST_F(StaticLayerTest, PicturesMadeAnewShow) {
  Camera view = camera;
  ExpectSameFrames(view, "before");
  // Every picture dropped and made again, the stone in new colours (a new picture may take a
  // dropped one's address, leaving the sprites' fields as they were).
  const auto remake = [this](Renderer& r, DrawList& l, Pictures& kept) {
    const Pictures old = kept;
    r.pictures().Clear();
    kept = Make(r);
    kept.stone = Checker(r, "stone", {30, 160, 220, 255}, {20, 60, 200, 255});
    const std::pair<const Picture*, const Picture*> map[] = {
        {old.checker, kept.checker}, {old.stone, kept.stone}, {old.patch, kept.patch},
        {old.wall, kept.wall},       {old.mark, kept.mark},   {old.tank, kept.tank}};
    l.ForEachSprite([&](DrawHandle h, std::uint64_t, const Sprite& s) {
      for (const auto& [from, to] : map) {
        if (s.picture == from) l.sprite(h).picture = to;
      }
    });
  };
  remake(*renderer, cached_, cachedPictures_);
  remake(*other_, direct_, directPictures_);
  ExpectSameFrames(view, "made anew");
}

TEST_F(StaticLayerTest, MovingThingsAndTheirOrderAroundStillOnesStayRight) {
  Camera view = camera;
  view.SetPosition({-1.0f, 1.0f});
  ExpectSameFrames(view, "start");
  // Things moving over the cached floor; a track mark moving under the walls (which then are
  // drawn one by one, above it).
  for (int i = 0; i < 3; ++i) {
    for (DrawList* l : {&cached_, &direct_}) {
      l->sprite(tank_h_).position += Vector2{0.7f, -0.2f};
      l->sprite(mark_h_).position = {-4.0f + static_cast<float>(i), 3.3f};
    }
    ExpectSameFrames(view, "frame " + std::to_string(i));
  }
  // Nothing but still sprites in view is served too.
  for (DrawList* l : {&cached_, &direct_}) {
    l->sprite(tank_h_).visible = false;
    l->sprite(mark_h_).visible = false;
  }
  ExpectSameFrames(view, "still sprites only");
}

TEST_F(StaticLayerTest, BetweenPixelsTheFloorIsWhereTheNearestWholePixelViewPutsIt) {
  // Only still sprites, so the whole frame is the floor: at a view between pixels it is the
  // frame of the view moved onto the nearest pixel.
  for (DrawList* l : {&cached_, &direct_}) {
    l->sprite(tank_h_).visible = false;
    l->sprite(mark_h_).visible = false;
  }
  const struct {
    Vector2 at;
    Vector2 snapped;
  } cases[] = {
      {{0.04f, 0.0f}, {0.0f, 0.0f}},
      {{0.06f, -0.03f}, {0.1f, 0.0f}},
      {{3.33f, 1.27f}, {3.3f, 1.3f}},
  };
  for (const auto& c : cases) {
    Camera at = camera;
    at.SetPosition(c.at);
    Camera snapped = camera;
    snapped.SetPosition(c.snapped);
    SurfacePtr cached = Draw(cached_, at);
    EXPECT_GT(renderer->stats().stillChunks, 0);
    SurfacePtr direct = Draw(direct_, snapped);
    std::string first;
    EXPECT_EQ(Differing(direct.get(), cached.get(), &first), 0)
        << c.at.x << "," << c.at.y << ": first at " << first;
  }
}

TEST_F(StaticLayerTest, ATurnedViewOrAnotherZoomOrBackgroundDrawsRight) {
  Camera turned = camera;
  turned.SetRotation(30.0f);
  SurfacePtr direct = Draw(direct_, turned);
  SurfacePtr cached = Draw(cached_, turned);
  ASSERT_TRUE(direct && cached);
  EXPECT_EQ(renderer->stats().stillChunks, 0) << "a turned view draws the tiles one by one";
  EXPECT_EQ(Differing(direct.get(), cached.get()), 0);
  // Turned by a little (the hit shake), the view is drawn straight, through the chunks, and
  // turned as one picture.
  turned.SetRotation(3.0f);
  direct = Draw(direct_, turned);
  cached = Draw(cached_, turned);
  ASSERT_TRUE(direct && cached);
  EXPECT_GT(renderer->stats().stillChunks, 0);
  EXPECT_EQ(Differing(direct.get(), cached.get()), 0);

  ExpectSameFrames(camera, "back unturned");
  Camera zoomed = camera;
  zoomed.SetViewHeight(5.0f);  // 20 pixels per unit
  ExpectSameFrames(zoomed, "zoomed in");
  // Another background shows through the patch and around the floor's end.
  Camera edge = camera;
  edge.SetPosition({-29.0f, 0.0f});
  SurfacePtr a = Draw(cached_, edge);
  renderer->Clear({1.0f, 1.0f, 0.0f, 1.0f});
  renderer->Draw(cached_, edge);
  SurfacePtr b = renderer->Capture();
  EXPECT_EQ(PixelOf(a.get(), 5, 50).b, 255);
  EXPECT_EQ(PixelOf(b.get(), 5, 50).r, 255) << "the new background, not the cached one";
}

}  // namespace
}  // namespace engine
