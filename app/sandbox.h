#pragma once

// The developer sandbox: the classic arena with one tank driven by the sticks and one that
// follows paths to random points, sensor shells that log what they hit, crates, and a frame
// rate label. It uses the engine and the assets only (no game code).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/world/screenshot_at.h"

namespace engine {
class FrameLoop;
class JoystickKit;
class SceneManager;
class SceneObject;
class TemplateLibrary;
class World;
}  // namespace engine

struct SandboxOptions {
  std::filesystem::path assetRoot;  // the assets/ folder
  bool headless = true;
  int width = 1280;
  int height = 720;
  // Frames to run; negative: headless runs 600 (10 s of game time, or until the screenshot),
  // windowed runs until the window is closed.
  std::int64_t frames = -1;
  std::optional<engine::ScreenshotRequest> screenshot;
  std::uint64_t seed = 1;
  // Windowed runs drive the player's tank by the headless script too (demos, Xvfb captures);
  // headless runs always do.
  bool scriptedDrive = false;
  // The arena template to load.
  std::string arena = "Prefabs/Map";
};

// Runs the sandbox; returns the process exit code (0 on success). Headless without a display;
// windowed needs one (a clear log line and exit code 1 otherwise).
int RunSandbox(const SandboxOptions& options);

// The sandbox's scene on a given world, shared with the world benchmark: arena, two tanks,
// crates, pools of shells and explosions, the frame-rate label and the camera follow.
class SandboxScene {
 public:
  SandboxScene(engine::FrameLoop& loop, engine::World& world, engine::TemplateLibrary& templates,
               engine::JoystickKit& sticks, std::uint64_t seed, std::string arena = "Prefabs/Map");
  ~SandboxScene();
  SandboxScene(const SandboxScene&) = delete;
  SandboxScene& operator=(const SandboxScene&) = delete;

  // Instantiates everything; call once, outside a frame.
  void Build();
  // A scripted drive for headless runs: forward, turns and shots over `seconds`.
  void ScriptDrive(float seconds);

  engine::SceneObject* arena() const { return arena_; }
  engine::SceneObject* player() const { return player_; }
  engine::SceneObject* bot() const { return bot_; }
  // Sensor contacts logged so far (walls, crates and tanks).
  int contacts() const { return contacts_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::string arenaPath_;
  engine::SceneObject* arena_ = nullptr;
  engine::SceneObject* player_ = nullptr;
  engine::SceneObject* bot_ = nullptr;
  int contacts_ = 0;
};
