#pragma once

#include <vector>

#include "engine/core/vector2.h"
#include "engine/ecs/system.h"

class Contexts;
class GameEntity;
class Services;
namespace engine {
class Camera;
class VirtualJoystick;
}  // namespace engine

// What the two stick input systems share: the handlers of the stick events, which steer and aim
// the player's tank through ControlerManager, and the per-frame idle-turret rule. The sticks are
// the screen manager's (UIManager::joystic, fireJoyStic, fireJoyStic1); a system built before
// they are attached listens to nothing.
//
// A tap on the fire stick (released without a drag) runs the aim assist, then fires; a drag
// turns the turret by hand, shows the aiming line, and fires on release. While the fire stick is
// idle, the turret swings back toward the last driving direction.
class StickInputSystem : public engine::ecs::IExecuteSystem {
 public:
  ~StickInputSystem() override;

  // Only while the round is being played and the player's tank is alive.
  void Execute() override;

  // ---- handlers, in the order of the stick events ----
  void DirJoysticPressDown();
  void DirJoysticOnMoveStart();
  virtual void DirJoysticOnMoveSpeed(engine::Vector2 v);
  virtual void DirJoysticOnMoveEnd();
  void DirJoysticPressUp();
  void FireJoysticPressDown();
  void FireJoysticOnMoveStart();
  void FireJoysticOnMoveSpeed(engine::Vector2 v);
  void FireJoysticOnMoveEnd();
  void FireJoysticPressUp();
  void FireJoysticOnMoveEnd1();

  Contexts* _contexts = nullptr;
  engine::Camera* _camera = nullptr;  // stored only
  engine::VirtualJoystick* _dirJoystic = nullptr;
  engine::VirtualJoystick* _fireJoystic = nullptr;
  engine::VirtualJoystick* _fireJoystic1 = nullptr;
  engine::Vector2 _dir;     // the last direction-stick vector
  engine::Vector2 _potDir;  // stored only
  Services* _services = nullptr;

 protected:
  // `services` null: the container published in the meta context.
  StickInputSystem(Contexts* contexts, Services* services);

  // The player's tank, or null.
  GameEntity* Player() const;
  // Not null and not Destroyed.
  static bool Alive(GameEntity* e);
  // Connects every handler to the sticks; `dirMoveStartOnTouch` subscribes the direction
  // stick's move-start handler to its touch-start event instead of its move-start event. When
  // the screen manager has no sticks yet, the first Execute after they are attached connects.
  void Subscribe(bool dirMoveStartOnTouch);
  // The screen manager's three sticks.
  void TakeSticks();
  // Lays track marks while the player drives (a pooled TrailLogic1).
  void AttachTrail(GameEntity* player);
  // Stops the tank at once and ends its track marks.
  void StopDriving(GameEntity* player);

 private:
  struct Connection {
    engine::VirtualJoystick* stick;
    int signal;  // 0 touchStart, 1 moveStart, 2 moveSpeed, 3 moveEnd, 4 touchUp
    int id;
  };
  void Connect(engine::VirtualJoystick* stick, int signal, int id);
  std::vector<Connection> connections_;
  bool dirMoveStartOnTouch_ = false;
  bool wantSticks_ = false;
  bool subscribed_ = false;
};
