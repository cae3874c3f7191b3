// Draws the arena sample headless and saves it as a PNG, to look at the art in place.
//   render_sample OUT.png [WIDTH HEIGHT [VIEW_HEIGHT]]   the arena sample (20 units tall)
//   render_sample --sheet OUT.png [FILTER]  every shipped picture (whose path contains FILTER)
//                                           in a labelled grid
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arena_sample.h"
#include "engine/render/picture.h"
#include "engine/render/renderer.h"

namespace {

const std::filesystem::path kAssets = TANKARENA_TEST_ASSETS;

std::unique_ptr<engine::Renderer> MakeRenderer(int width, int height, float ppu) {
  engine::RendererOptions options;
  options.resolver = engine::FolderResolver(kAssets);
  options.fontFile = kAssets / "Fonts/DejaVuSans-Bold.ttf";
  options.pixelsPerUnit = ppu;
  return engine::Renderer::CreateHeadless(width, height, std::move(options));
}

// Returns 0 once the sheet is saved, or 1 if no picture matches or saving fails.
int Sheet(const char* out, const std::string& filter) {
  std::vector<std::string> paths;
  for (const char* folder : {"Images", "Prefabs/BulletUI"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(kAssets / folder)) {
      if (e.path().extension() != ".svg") continue;
      // Gives a name such as Images/Tanks/hull_1, the form the picture cache is asked for. The
      // filter is matched against this, so it cannot select by extension; an empty filter matches
      // every picture.
      std::string rel = std::filesystem::relative(e.path(), kAssets).replace_extension().string();
      if (rel.find(filter) != std::string::npos) paths.push_back(std::move(rel));
    }
  }
  // Directory iteration has no promised order; sorting keeps the grid the same between runs.
  std::sort(paths.begin(), paths.end());
  // Also keeps columns from being 0, which the divisions below could not take.
  if (paths.empty()) return 1;
  const int columns = std::min<int>(12, static_cast<int>(paths.size()));
  // Rounds up so a part-filled row counts: 30 pictures in 12 columns make 3 rows.
  const int rows = static_cast<int>((paths.size() + columns - 1) / columns);
  const float cell = 3.2f;  // world units per cell
  const int ppu = paths.size() <= 12 ? 100 : 40;
  const int width = static_cast<int>(columns * cell * ppu);
  const int height = static_cast<int>(rows * cell * ppu);
  auto renderer = MakeRenderer(width, height, static_cast<float>(ppu));
  engine::Camera camera(width, height, static_cast<float>(rows) * cell);
  // The grid's top left corner is the world origin and rows run towards negative y, so the middle
  // of two rows lies at y = -3.2.
  camera.SetPosition({columns * cell * 0.5f, -rows * cell * 0.5f});
  engine::DrawList list;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const float x = (static_cast<float>(i % columns) + 0.5f) * cell;
    const float y = -(static_cast<float>(i / columns) + 0.45f) * cell;
    engine::Sprite s;
    s.picture = renderer->pictures().Get(paths[i]);
    if (!s.picture) continue;
    // Shrinks the longer side to 2.5 units but never enlarges: a 5 x 2 picture gets 0.5, a 1 x 1
    // picture stays as it is.
    const float fit = std::min(1.0f, 2.5f / std::max(s.picture->size.x, s.picture->size.y));
    s.scale = {fit, fit};
    s.pivot = engine::Vector2{0.5f, 0.5f};
    s.position = {x, y + 0.15f};
    list.Add(s);
    engine::TextLabel label;
    label.text = paths[i].substr(paths[i].find('/') + 1);
    label.position = {x, y - cell * 0.45f};
    label.height = 0.26f;
    list.Add(label);
  }
  renderer->Clear(engine::Color::Hex(0x4a5a4a));
  renderer->Draw(list, camera);
  return renderer->SaveScreenshot(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0)
    return Sheet(argv[2], argc >= 4 ? argv[3] : "");
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_sample OUT.png [WIDTH HEIGHT] | --sheet OUT.png\n");
    return 2;
  }
  // Width and height count only as a pair; a width given alone is ignored.
  const int width = argc >= 4 ? std::atoi(argv[2]) : 1280;
  const int height = argc >= 4 ? std::atoi(argv[3]) : 720;
  const float view = argc >= 5 ? static_cast<float>(std::atof(argv[4])) : 20.0f;
  // Matches the resolution to the final zoom: 720 pixels over 20 units give 36 per unit, over 10
  // units 72.
  auto renderer = MakeRenderer(width, height, static_cast<float>(height) / view);
  // The scene is laid out for 20 units whatever view was asked for, so zooming does not move
  // anything.
  engine::Camera camera(width, height, 20.0f);
  camera.SetPosition({50.0f, 30.0f});
  engine::DrawList list;
  BuildArenaSample(list, renderer->pictures(), camera, {});
  camera.SetViewHeight(view);  // zoom in on the middle of the same scene
  // Sparks all start at their burst's origin and need a moment to spread; 0.12 s is well within
  // their 0.7 s lifetime.
  list.Advance(0.12f);
  renderer->Clear(engine::Color::Hex(0x3a3f36));
  renderer->Draw(list, camera);
  if (!renderer->SaveScreenshot(argv[1])) return 1;
  std::printf("%s: %d sprites, %d texts, %d particles, %d trail segments\n", argv[1],
              renderer->stats().sprites, renderer->stats().texts, renderer->stats().particles,
              renderer->stats().trailSegments);
  return 0;
}
