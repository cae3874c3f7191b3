#include "game/battle/pot_logic1.h"

#include "game/battle/weapon_logic_util.h"
#include "game/entity/game_entity.h"

void PotLogic1::start(Contexts*, GameEntity*) {}

bool PotLogic1::update(Contexts*, GameEntity*, float) {
  return true;
}

bool PotLogic1::over(Contexts*, GameEntity* e) {
  // The flash is recycled later this frame, and the recycling hands this behaviour back to the
  // pool (one way back, also for a flash cleared before it ends).
  WeaponLogicUtil::MarkDestroyed(e);
  return true;
}
