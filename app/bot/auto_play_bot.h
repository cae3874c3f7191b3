#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "app/bot/screen_presser.h"
#include "engine/core/random.h"
#include "engine/core/vector2.h"

class Contexts;
class GameEntity;
class Services;
namespace engine {
class JoystickKit;
class Path;
class PathFinder;
class PathRequester;
class UIRoot;
class WalkableGrid;
namespace ecs {
class Group;
}
}  // namespace engine

// The --autoplay player. It watches the game as a player watches the screen (where the tanks,
// crates and power-ups are, its own health) and acts only as a player can: through the three
// sticks of the joystick kit (it adds steps to the kit's script, which the kit plays on its next
// Update) and by pressing screen buttons by element name (ScreenPresser). It never writes a
// component or calls a game operation.
//
// How it plays, every frame while the round is being played:
//   - every 0.3 s it picks a goal: a medical box when hurt, the nearest opponent on screen (it
//     closes in to a little inside its range, then circles), a power-up or crate near by, else
//     the nearest opponent anywhere;
//   - it plans its way over the arena's walkable grid (its own copy: the game's path finder is
//     not touched) and steers the direction stick along it, and wriggles free when stuck;
//   - it taps the fire stick (the aim assist picks the target) when an opponent or its crate is
//     in range, at a human rate and only after a reaction time, and in the chaos mode taps the
//     missile stick now and then;
//   - now and then it looks away for a moment, as people do.
// Outside play it lets go of every stick.
class AutoPlayBot {
 public:
  struct Options {
    std::uint64_t seed = 1;       // its own random source: the game's stays untouched
    float reactionTime = 0.3f;    // seconds from a target coming in range to the first tap
    float tapIntervalMin = 0.3f;  // seconds between taps on the fire stick
    float tapIntervalMax = 0.55f;
    float missileInterval = 3.0f;  // seconds between missile calls at the least
    float screenReaction = 0.6f;   // seconds a screen button shows before it is pressed
    // The mode the launcher asked for ("classic" or "chaos"): the home page's button for it is
    // always the one pressed. Empty: classic and chaos (once open) in turn.
    std::string mode;
  };

  // `ui` may be null (no screens pressed). `paths`: the game's path finder, whose grid the bot
  // copies for its planning; null finds none (the bot then steers straight at its goals).
  AutoPlayBot(engine::JoystickKit& kit, engine::UIRoot* ui, engine::PathFinder* paths,
              Options options);
  ~AutoPlayBot();
  AutoPlayBot(const AutoPlayBot&) = delete;
  AutoPlayBot& operator=(const AutoPlayBot&) = delete;

  // Screen buttons it presses when they show; starts with the chaos skill chooser.
  ScreenPresser* screens() { return presser_.get(); }

  // Once per frame, before the kit's Update. `dt`: the frame time in seconds.
  void Tick(float dt);

  // What it is doing, for tests and logs.
  enum class Goal { None, Opponent, Crate, PowerUp, Medical, Roam, Flee };
  Goal goal() const { return goal_; }
  engine::Vector2 goalPosition() const { return goalPos_; }
  int taps() const { return taps_; }
  int missileCalls() const { return missileCalls_; }

  // The skill it takes from an offer, by the chooser buttons' icon URLs: the index of the best.
  static std::size_t PickSkill(const std::vector<engine::UIElement*>& buttons);

 private:
  struct View;  // what it sees this frame

  void LetGo();
  bool See(View& view);
  void Think(const View& view);
  void Drive(const View& view, float dt);
  void Fight(const View& view);
  void Steer(engine::Vector2 dir);
  void PlanTo(engine::Vector2 from, engine::Vector2 to);
  void SyncGrid();
  float ScriptTime() const;
  void TrimScript();

  engine::JoystickKit& kit_;
  engine::PathFinder* gamePaths_;
  Options options_;
  engine::Random random_;
  std::unique_ptr<ScreenPresser> presser_;
  std::unique_ptr<engine::PathFinder> finder_;
  std::unique_ptr<engine::PathRequester> requester_;
  std::shared_ptr<const engine::WalkableGrid> gridSeen_;

  Contexts* contexts_ = nullptr;
  engine::ecs::Group* opponents_ = nullptr;
  engine::ecs::Group* crates_ = nullptr;
  engine::ecs::Group* powerUps_ = nullptr;

  double now_ = 0.0;
  double nextThink_ = 0.0;
  double nextTap_ = 0.0;
  double inRangeSince_ = -1.0;
  double nextMissile_ = 0.0;
  double distractedUntil_ = 0.0;
  double nextDistraction_ = 0.0;
  double lastPlan_ = -10.0;
  double nextPressTry_ = 0.0;
  double wriggleUntil_ = 0.0;
  double strafeSwitch_ = 0.0;
  float strafeSide_ = 1.0f;
  engine::Vector2 wriggleDir_;

  Goal goal_ = Goal::None;
  engine::Vector2 goalPos_;
  GameEntity* target_ = nullptr;  // the opponent (or crate) it is after
  engine::Vector2 plannedTo_;
  std::vector<engine::Vector2> waypoints_;
  std::size_t nextWaypoint_ = 0;
  engine::Vector2 stickDir_;  // what the direction stick holds now (zero: released)
  engine::Vector2 progressFrom_;
  double progressSince_ = 0.0;
  int taps_ = 0;
  int missileCalls_ = 0;
};
