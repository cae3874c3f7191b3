#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/core/random.h"
#include "engine/nav/path.h"
#include "engine/nav/path_requester.h"
#include "engine/render/renderer.h"
#include "engine/world/collider_2d.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/screenshot_at.h"
#include "world_fixture.h"

namespace {

using engine::Vector2;
using testing_support::WorldFixture;

const engine::InstantiateOptions kSkip{engine::TemplateBehaviours::Skip};

const engine::Collider2D* Outline(engine::SceneObject* arena) {
  auto* o = arena->FindChild("Outline");
  return o == nullptr ? nullptr : o->GetBehaviour<engine::Collider2D>();
}

TEST_F(WorldFixture, ArenaOutlinesAreAbout120UnitsSquare) {
  for (const char* path : {"Prefabs/Map", "Prefabs/Map_team", "Prefabs/Map_dld"}) {
    SCOPED_TRACE(path);
    auto* arena = templates.Instantiate(path, nullptr, kSkip);
    const engine::Collider2D* outline = Outline(arena);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->shape(), engine::ColliderShape::EdgeChain);
    // Box2D's bounds include its 0.01-unit edge skin.
    const engine::Bounds b = outline->bounds();
    EXPECT_NEAR(b.min.x, -60.0f, 0.02f);
    EXPECT_NEAR(b.min.y, -60.0f, 0.02f);
    EXPECT_NEAR(b.max.x, 60.0f, 0.02f);
    EXPECT_NEAR(b.max.y, 60.0f, 0.02f);

    // Room to drive: most of the grid is walkable, and walls are tagged "Block".
    world->ScanWalkableGrid(*arena);
    auto grid = world->paths().Grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Width(), 120);
    EXPECT_EQ(grid->Height(), 120);
    const double open = static_cast<double>(grid->WalkableCount()) / grid->NodeCount();
    EXPECT_GT(open, 0.75) << path;
    EXPECT_LT(open, 0.99) << path;
    arena->Destroy();
    scenes.FlushDestroyed();
  }
}

// A tank of radius 0.5 cannot leave the classic arena, and the wall west of (46, 0) blocks it.
TEST_F(WorldFixture, ClassicArenaKeepsTanksInAndWallsBlock) {
  templates.Instantiate("Prefabs/Map", nullptr, kSkip);
  auto* tank = Make("tank");
  tank->SetActive(false);
  auto* rb = tank->AddBehaviour<engine::RigidBody2D>();
  tank->AddBehaviour<engine::Collider2D>()->radius = 0.5f;
  tank->SetPosition({0, -55});
  tank->SetActive(true);
  for (int i = 0; i < 200; ++i) {
    rb->MoveBy({0, -0.2f});
    world->StepPhysics(1.0f / 60.0f);
  }
  EXPECT_GT(tank->position().y, -60.0f);
  EXPECT_LT(tank->position().y, -58.0f);

  tank->SetPosition({40, 0});
  for (int i = 0; i < 200; ++i) {
    rb->MoveBy({0.2f, 0});
    world->StepPhysics(1.0f / 60.0f);
  }
  // The wall at x = 46 is one unit thick: the tank stops at its west face.
  EXPECT_NEAR(tank->position().x, 45.5f - 0.5f, 0.1f);
}

TEST_F(WorldFixture, PathInTheClassicArenaGoesAroundAWall) {
  auto* arena = templates.Instantiate("Prefabs/Map", nullptr, kSkip);
  world->ScanWalkableGrid(*arena);
  auto grid = world->paths().Grid();
  // The wall along x = 46, y in [-8, 8] is blocked; open ground beside it is not.
  int x = 0, y = 0;
  grid->NodeAt({46, 0}, x, y);
  EXPECT_FALSE(grid->Walkable(x, y));
  grid->NodeAt({40, 0}, x, y);
  EXPECT_TRUE(grid->Walkable(x, y));

  const Vector2 start{42, 0};
  const Vector2 end{51, 0};
  EXPECT_FALSE(grid->LineOfSight(start, end));
  engine::PathRequester requester(world->paths());
  bool answered = false;
  std::vector<Vector2> waypoints;
  requester.StartPath(start, end, [&](engine::Path* p) {
    answered = true;
    ASSERT_FALSE(p->Failed()) << p->ErrorMessage();
    waypoints = p->Waypoints();
  });
  // Answers come between frames, from the world's end-of-frame pass.
  EXPECT_FALSE(answered);
  loop.RunFrame();
  ASSERT_TRUE(answered);
  ASSERT_GE(waypoints.size(), 3u);
  float length = 0.0f;
  float highest = 0.0f;
  for (std::size_t i = 1; i < waypoints.size(); ++i) {
    EXPECT_TRUE(grid->LineOfSight(waypoints[i - 1], waypoints[i])) << i;
    length += Vector2::Distance(waypoints[i - 1], waypoints[i]);
    highest = std::max(highest, std::abs(waypoints[i].y));
  }
  // Around the end of the 16-unit wall, so at least 8 units off the straight line.
  EXPECT_GT(highest, 8.0f);
  EXPECT_GT(length, Vector2::Distance(start, end) + 10.0f);
}

// The grid an arena scans is laid out by the settings its template carries: node size, obstacle
// tag, clearance, and bounds (given, else the edge-chain outline's). A small arena: outline
// +-10, a "Block" box over x in [-6, -4] and a "Rock" box over x in [4, 6], both y in [-1, 1].
TEST_F(WorldFixture, WalkableGridFollowsTheArenaTemplatesSettings) {
  struct Case {
    const char* name;
    const char* grid;  // the WalkableGrid component's keys
    int width;         // nodes across
    std::vector<Vector2> blocked;
    std::vector<Vector2> open;
  };
  const Vector2 block{-5, 0}, rock{5, 0}, besideBlock{-2.5f, 0}, field{0, 6};
  const Case cases[] = {
      {"node 1, Block",
       R"("nodeSize": 1, "bounds": [-10, -10, 10, 10])",
       20,
       {block},
       {rock, besideBlock, field}},
      {"node 0.5",
       R"("nodeSize": 0.5, "bounds": [-10, -10, 10, 10])",
       40,
       {block},
       {rock, besideBlock, field}},
      {"obstacle tag Rock",
       R"("obstacleTag": "Rock", "bounds": [-10, -10, 10, 10])",
       20,
       {rock},
       {block, besideBlock, field}},
      {"clearance 2",
       R"("clearance": 2, "bounds": [-10, -10, 10, 10])",
       20,
       {block, besideBlock},
       {rock, field}},
      // The outline's bounds carry Box2D's 0.01-unit skin: 20.02 units take 21 nodes.
      {"bounds from the outline", R"("nodeSize": 1)", 21, {block}, {rock, besideBlock, field}},
  };
  const std::string kHead = R"({"name": "arena", "components": [{"type": "WalkableGrid", )";
  const std::string kChildren = R"(}], "children": [
      {"name": "Outline", "tag": "Block", "components": [{"type": "Collider2D",
        "shape": "edgeChain", "loop": true,
        "points": [[-10, -10], [10, -10], [10, 10], [-10, 10]]}]},
      {"name": "wall", "tag": "Block", "position": [-5, 0],
        "components": [{"type": "Collider2D", "shape": "box", "size": [2, 2]}]},
      {"name": "rock", "tag": "Rock", "position": [5, 0],
        "components": [{"type": "Collider2D", "shape": "box", "size": [2, 2]}]}]})";
  const engine::InstantiateOptions skip{engine::TemplateBehaviours::Skip};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = kHead + c.grid + kChildren;
    auto arenaTemplate =
        engine::Template::FromJson(nlohmann::ordered_json::parse(json), "test/arena", &resources);
    auto* arena = arenaTemplate->Instantiate(scenes, nullptr, skip);
    world->ScanWalkableGrid(*arena);
    auto grid = world->paths().Grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Width(), c.width);
    EXPECT_EQ(grid->Height(), c.width);
    int x = 0, y = 0;
    for (Vector2 p : c.blocked) {
      grid->NodeAt(p, x, y);
      EXPECT_FALSE(grid->Walkable(x, y)) << p.x << ", " << p.y;
    }
    for (Vector2 p : c.open) {
      grid->NodeAt(p, x, y);
      EXPECT_TRUE(grid->Walkable(x, y)) << p.x << ", " << p.y;
    }
    arena->Destroy();
    scenes.FlushDestroyed();
  }
}

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};  // RGBA32: bytes in R, G, B, A order
}

int Distance(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Headless: the classic arena's sand ground fills the view and a tank shows where it stands.
TEST_F(WorldFixture, HeadlessScreenshotShowsGroundAndTank) {
  engine::RendererOptions options;
  options.resolver = engine::ResourcesResolver(resources);
  auto renderer = engine::Renderer::CreateHeadless(640, 360, options);
  world->SetRenderer(renderer.get());
  const engine::Color background = engine::Color::Hex(0xff00ff);
  world->SetBackground(background);
  templates.Instantiate("Prefabs/Map", nullptr, kSkip);
  world->camera().SetPosition({0, 0});

  testing_support::TempDir dir;
  const auto groundShot = dir.path() / "ground.png";
  {
    engine::ScreenshotAt shot(loop, *renderer, {groundShot, 0.0});
    loop.RunFrame();
    ASSERT_TRUE(shot.saved());
  }
  // The arena's ground, patches and walls are still sprites, served from the cached chunks.
  EXPECT_GT(renderer->stats().stillChunks, 0);
  auto* tank = templates.Instantiate("Prefabs/tanks/tank_1", nullptr, kSkip);
  tank->FindChild("ghuan")->SetActive(false);
  tank->SetPosition({-6, 3});
  const auto tankShot = dir.path() / "tank.png";
  engine::ScreenshotAt shot(loop, *renderer, {tankShot, 0.05});
  for (int i = 0; i < 5 && !shot.taken(); ++i) loop.RunFrame();
  ASSERT_TRUE(shot.saved());
  EXPECT_GE(time.time() + 1e-6, 0.05);

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> ground(
      IMG_Load(groundShot.string().c_str()), SDL_FreeSurface);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> withTank(
      IMG_Load(tankShot.string().c_str()), SDL_FreeSurface);
  ASSERT_TRUE(ground && withTank);
  ASSERT_EQ(withTank->w, 640);
  SDL_Surface* g = SDL_ConvertSurfaceFormat(ground.get(), SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* t = SDL_ConvertSurfaceFormat(withTank.get(), SDL_PIXELFORMAT_RGBA32, 0);
  const Rgb magenta{255, 0, 255};
  // Sand: warm, red above blue, nowhere the background.
  for (Vector2 p : {Vector2{20, 20}, Vector2{320, 300}, Vector2{600, 60}}) {
    const Rgb c = PixelAt(g, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(Distance(c, magenta), 150);
    EXPECT_GT(c.r, c.b + 20);
  }
  const Vector2 at = world->camera().WorldToPixel({-6, 3});
  const int tx = static_cast<int>(at.x);
  const int ty = static_cast<int>(at.y);
  // The tank's hull (green) replaced the sand under it; far from it nothing changed.
  const Rgb hull = PixelAt(t, tx, ty + 10);
  EXPECT_GT(Distance(hull, PixelAt(g, tx, ty + 10)), 60);
  EXPECT_GT(hull.g, hull.b);
  EXPECT_LT(Distance(PixelAt(t, 600, 300), PixelAt(g, 600, 300)), 4);
  SDL_FreeSurface(g);
  SDL_FreeSurface(t);
  world->SetRenderer(nullptr);
}

TEST(WorldScreenshotRequest, SplitsAtTheLastAt) {
  struct Case {
    const char* text;
    bool ok;
    const char* file;
    double seconds;
  };
  const Case cases[] = {
      {"shot.png@2.5", true, "shot.png", 2.5},
      {"out/a@b.png@10", true, "out/a@b.png", 10.0},
      {"shot.png@0", true, "shot.png", 0.0},
      {"shot.png", false, "", 0},
      {"shot.png@", false, "", 0},
      {"@3", false, "", 0},
      {"shot.png@-1", false, "", 0},
      {"shot.png@2s", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = engine::ParseScreenshotRequest(c.text);
    ASSERT_EQ(r.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r->file.string(), c.file);
    EXPECT_DOUBLE_EQ(r->seconds, c.seconds);
  }
}

}  // namespace

namespace {

// The placement rules of a round: opponents on spots free within 4 units, crates and bee boxes
// within 1, all found in a bounded number of random draws on each arena.
TEST_F(WorldFixture, ArenasHaveRoomForAFullField) {
  engine::Random random(11);
  for (const char* path : {"Prefabs/Map", "Prefabs/Map_dld"}) {
    SCOPED_TRACE(path);
    auto* arena = templates.Instantiate(path, nullptr, kSkip);
    struct Need {
      int count;
      float freeRadius;
      float bodyRadius;
    };
    const Need needs[] = {{10, 4.0f, 1.0f}, {30, 1.0f, 0.5f}, {50, 1.0f, 0.5f}};
    std::vector<engine::SceneObject*> placed;
    int draws = 0;
    for (const Need& need : needs) {
      for (int i = 0; i < need.count; ++i) {
        bool done = false;
        while (!done && draws < 5000) {
          ++draws;
          const Vector2 p{random.Range(-59.0f, 59.0f), random.Range(-59.0f, 59.0f)};
          engine::OverlapBuffer out{};
          if (world->physics().OverlapCircle(p, need.freeRadius, out) != 0) continue;
          auto* o = Make("thing");
          o->SetPosition(p);
          o->AddBehaviour<engine::Collider2D>()->radius = need.bodyRadius;
          placed.push_back(o);
          done = true;
        }
        ASSERT_TRUE(done) << "no room after " << draws << " draws";
      }
    }
    EXPECT_LT(draws, 400);
    for (auto* o : placed) o->Destroy();
    arena->Destroy();
    scenes.FlushDestroyed();
  }
}

}  // namespace
