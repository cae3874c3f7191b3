/*
 * Books one award on a tank's round record, in the order experience, kill, level, score, and
 * passes the player's kills on to the shared profile.
 */
#include "game/battle/exp_award.h"

#include <algorithm>

#include "game/battle/battle_effects.h"
#include "game/entity/game_entity.h"
#include "game/profile/user_data.h"
#include "game/shell/game_trace.h"

void AddExpAndScore(GameEntity* tank, int exp, int score, bool isKill) {
  if (tank == nullptr || tank->hasDestroyed() || !tank->hasVehiclePlayingData()) return;
  TempTankData* record = tank->vehiclePlayingData()->value;
  if (record == nullptr) return;
  UserData& profile = UserData::GetInstance();
  GameTrace::Award(tank, exp, score);

  record->CurrentExp += exp;
  if (isKill) {
    record->Kill += 1;
    if (tank->isPlayerVehicle()) {
      profile.relifeKill += 1;
      // The floor holds near the end: 0.11 becomes 0.1, not 0.09.
      profile.aiBrainInterval = std::max(0.1f, profile.aiBrainInterval - 0.02f);
      record->ContinueKill += 1;
      BattleEffects::KillEffect();
    }
  }
  // One level at most per award; the surplus waits for the next one.
  if (record->NextLevelExp != -1 && record->CurrentExp >= record->NextLevelExp) {
    // With 250 experience and a threshold of 100, one level is taken and 150 stays. The -1 test
    // above matters, since any non-negative experience would reach -1.
    record->CurrentExp -= record->NextLevelExp;
    record->TankLevel += 1;
    tank->ReplaceLevelUp(record->Level + 1);
  }
  if (score > 0) {
    record->Score += score;
    if (record->Score > profile.roundMaxScore) profile.roundMaxScore = record->Score;
  }
}
