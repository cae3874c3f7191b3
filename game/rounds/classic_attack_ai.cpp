/*
 * Makes an opponent try to shoot at intervals: frame time adds up in TempTime until it reaches
 * aiBrainInterval, and a shot follows only if aiming finds a target.
 */
#include "game/rounds/classic_attack_ai.h"

#include "game/entity/game_entity.h"
#include "game/input/controler_manager.h"
#include "game/profile/user_data.h"

void ClassicAttackAI::Init(Contexts*, GameEntity* e) {
  // Nodes come from a pool, so values left by an earlier use are cleared.
  TempTime = 0.0f;
  isAiming = false;
  if (e->hasAIAttackLogic()) e->aIAttackLogic()->state = AILogicState::EXECUTE;
}

bool ClassicAttackAI::Execute(Contexts*, GameEntity* e, float dealtaTime) {
  TempTime += dealtaTime;
  if (TempTime < UserData::GetInstance().aiBrainInterval) return false;
  // Time beyond the interval is dropped: with 0.5 s and frames of 0.2 s, attempts come every 0.6
  // s.
  TempTime = 0.0f;
  ControlerManager& controls = ControlerManager::GetInstance();
  if (controls.AutoAimTarget(e)) controls.OpenFire(e);
  return false;
}

void ClassicAttackAI::Break(Contexts*, GameEntity*) {}

void ClassicAttackAI::Over(Contexts*, GameEntity*) {}
