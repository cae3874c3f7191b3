#pragma once

#include "engine/core/vector2.h"
#include "game/rounds/i_ai_node.h"

// The attack node of every computer tank: once per UserData::aiBrainInterval (1 s at the start
// of a life, 0.02 s shorter per kill of the player, never below 0.1 s) it runs the aim assist on
// the tank's nearest tank, else its nearest crate, within range + 4, and opens fire when it found
// one.
class ClassicAttackAI : public IAINode {
 public:
  void Init(Contexts* contexts, GameEntity* e) override;
  bool Execute(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  void Break(Contexts* contexts, GameEntity* e) override;
  void Over(Contexts* contexts, GameEntity* e) override;

  float TempTime = 0.0f;   // seconds since the last check
  bool isAiming = false;   // cleared at Init, not otherwise used
  float aimDelay = 0.0f;   // not used
  engine::Vector2 aimPos;  // not used
};
