#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <vector>

#include "app/sandbox.h"
#include "common/temp_dir.h"
#include "engine/core/log.h"

namespace {

// The whole sandbox, headless: it runs its scripted drive, the shells report contacts in the
// log, and the screenshot shows the arena (no background colour left anywhere in view).
TEST(WorldSandbox, HeadlessRunLogsContactsAndSavesTheScreenshot) {
  testing_support::TempDir dir;
  SandboxOptions options;
  options.assetRoot = TANKARENA_TEST_ASSETS;
  options.width = 480;
  options.height = 270;
  options.frames = 420;
  options.screenshot = engine::ScreenshotRequest{dir.path() / "sandbox.png", 6.0};
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink(
      [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const int code = RunSandbox(options);
  engine::Log::SetSink(previous);
  ASSERT_EQ(code, 0);

  int contacts = 0;
  for (const auto& line : lines) {
    if (line.rfind("sandbox: shell from", 0) == 0) ++contacts;
  }
  EXPECT_GT(contacts, 0);

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
      IMG_Load((dir.path() / "sandbox.png").string().c_str()), SDL_FreeSurface);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 480);
  EXPECT_EQ(shot->h, 270);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  // The world's background (0x202428) never shows: ground covers the view.
  int background = 0;
  for (int y = 0; y < rgba->h; y += 9) {
    for (int x = 0; x < rgba->w; x += 9) {
      const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      if (p[0] == 0x20 && p[1] == 0x24 && p[2] == 0x28) ++background;
    }
  }
  EXPECT_EQ(background, 0);
  SDL_FreeSurface(rgba);
}

}  // namespace
