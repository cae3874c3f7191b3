#pragma once

#include "engine/core/vector2.h"
#include "game/input/joy_stic_control_state.h"

class Contexts;
class GameEntity;

// The steering, turret, aim-assist and firing operations shared by the player's sticks and the
// computer-driven tanks. One instance for the process, created on first use.
//
// Every vehicle operation takes a tank entity with VehiclePlayingData; its round record gives
// AngleSpeed (degrees per second), MoveSpeed, AtkRange, AttackDelay and CallMissilePlaneDelay.
// Angles are degrees counter-clockwise from +y; turning always takes the shorter way round.
class ControlerManager {
 public:
  static ControlerManager& GetInstance();

  ControlerManager(const ControlerManager&) = delete;
  ControlerManager& operator=(const ControlerManager&) = delete;

  // Set once at start-up by the root controller.
  Contexts* contexts() const { return _contexts; }
  void setContexts(Contexts* contexts) { _contexts = contexts; }

  // Player steering: turns Angle toward `dir` by at most AngleSpeed x frame time and replaces
  // Speed with MoveSpeed.
  void RotationDir(engine::Vector2 dir, GameEntity* e);
  // Opponent steering: the same turn; Speed = MoveSpeed x magnitude, a magnitude of 0.1 or less
  // counting as 0.
  void RotationDir(engine::Vector2 dir, GameEntity* e, float magnitude);
  // Turns the turret (BoneAngle) toward `dir` by at most AngleSpeed x deltaTime, unless a shot is
  // being prepared (Fire in START, WAIT_SHOOT or SHOOT). Pass deltaTime 1 for "up to AngleSpeed
  // degrees now", the frame time for a turn at AngleSpeed degrees per second.
  void RotationPot(engine::Vector2 dir, GameEntity* e, float deltaTime);
  // Aim assist: turns the turret toward the nearest opponent within range + 4 (range includes
  // an AtkRangeTool bonus), else toward the nearest crate within it. False when neither is.
  bool AutoAimTarget(GameEntity* e);
  // Requests a shot: adds Fire(START, AttackDelay) unless e has Fire already or has no View;
  // counts the player's shots.
  void OpenFire(GameEntity* e);
  // Requests the missile plane: adds MissileFire(START, CallMissilePlaneDelay) when e is not
  // null, has no MissileFire and has a View.
  void OpenMissileFire(GameEntity* e);

  // The stick state reset done whenever the sticks are enabled or disabled.
  void ResetJoyStates();

  // ---- helpers of the angle convention ----
  // The heading of direction `d`: -SignedAngle(d, up); zero for the zero vector.
  static float AngleOf(engine::Vector2 d);
  // Signed shortest difference target - current, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Moves `current` toward `target` by at most maxDelta degrees the shorter way round; reaches
  // `target` exactly when it is within maxDelta.
  static float MoveTowardsAngle(float current, float target, float maxDelta);

  Contexts* _contexts = nullptr;
  // Last event of the direction stick; recorded only.
  JoySticControlState dirJoyState = JoySticControlState::NO_TOUCH;
  // Last event of the fire stick; drives the tap rule and the idle turret.
  JoySticControlState attackJoyState = JoySticControlState::NO_TOUCH;
  // When true the idle-turret rule is skipped; only ever cleared.
  bool hasPressEmptyStage = false;

 private:
  ControlerManager() = default;
};
