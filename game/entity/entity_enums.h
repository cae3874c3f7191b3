#pragma once

// Enumerations stored in components. Their values are part of the game's rules (other systems
// compare and store them), so the numbers are fixed.

// The step of every weapon state machine (shots, explosions, muzzle flashes, missile calls).
enum class AttackState : int {
  START = 0,
  WAIT_SHOOT = 1,
  SHOOT = 2,
  ATTACKING = 3,
  OVER = 4,
};

// Kinds of power-up boxes and of the power-up effects they give.
enum class BufferType : int {
  MEDICAL = 0,
  LEVELUP = 1,
  ATKSPD = 2,
  ATKRANGE = 3,
  ATK = 4,
  MUTIWEAPON = 5,
  AIRPLANE = 6,
  SPEED = 7,
};

// Life cycle of an opponent node or a track-mark logic, driven once per frame.
enum class AILogicState : int {
  INIT = 0,
  EXECUTE = 1,
  BRAKE = 2,
  OVER = 3,
};

// Stored by the AIState component, which the game declares but never uses; no values are named.
enum class AIState : int {};
