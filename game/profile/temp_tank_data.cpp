/*
 * Judges low health as a fraction, cast to avoid integer division.
 */
#include "game/profile/temp_tank_data.h"

bool TempTankData::IsDanger() const {
  return static_cast<float>(Hp) / static_cast<float>(MaxHp) <= 0.3f;
}
