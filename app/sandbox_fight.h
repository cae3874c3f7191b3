#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "engine/core/vector2.h"
#include "game/shell/game_state.h"

class GameControler;
class GameEntity;
class Services;
namespace engine {
class JoystickKit;
}

// What --sandbox asks for.
struct SandboxFightOptions {
  std::optional<int> tank;   // tank kind (tank table UID); default: the profile's selected tank
  std::optional<int> shell;  // shell kind (shell table UID); default: the profile's shell
  int opponents = 10;
  int crates = 30;
  int powerUps = 4;
  // Drives the player's tank by a stick script (headless runs always do).
  bool scripted = false;
};

// A fight on the real game without a round's set-up screens: once the game has started (INIT),
// it loads the classic arena, makes the player's tank from the chosen tank and shell, opponents
// that the perception wakes near the camera and that aim and fire back, crates and power-up
// boxes, all through the entity factory, then starts play as a round would (READY_START, the
// camera's glide, PLAYING). Every system, view and screen then runs as in play.
//
// The launcher hands it every top-level state as it is entered and calls Tick once a frame,
// after the frame's systems ran.
class SandboxFight {
 public:
  SandboxFight(SandboxFightOptions options, engine::JoystickKit* sticks, std::ostream& out,
               std::ostream& err);

  void OnStateEntered(GameState state);
  // Returns false when the run should end (a refused start).
  bool Tick();
  // Prints one closing line: time fought, the player's level, kills, health and shots.
  void Report(double seconds) const;

  // 0 while all is well; 2 for an unknown tank or shell kind, 1 for an arena that cannot load.
  int exitCode() const { return exitCode_; }
  bool playing() const { return playing_; }

 private:
  enum class Stage { WaitForStart, Populate, Fighting, Done };

  bool Start(GameControler& controller);
  void Populate(Services& services);
  // A random arena point whose circle of `radius` touches no collider, from `minDistance` to
  // `maxDistance` away from `around` (when given); the last candidate after a few hundred tries.
  engine::Vector2 FreePoint(Services& services, float radius, float minDistance,
                            float maxDistance, const engine::Vector2* around) const;
  void Script(float fromSeconds, float seconds);
  bool Fail(int code, const std::string& message);

  SandboxFightOptions options_;
  engine::JoystickKit* sticks_;
  std::ostream& out_;
  std::ostream& err_;
  Stage stage_ = Stage::WaitForStart;
  bool initEntered_ = false;
  bool playing_ = false;
  float scriptedUntil_ = 0.0f;
  int exitCode_ = 0;
};
