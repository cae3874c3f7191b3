#include "game/battle/pot_logic1.h"

#include "game/battle/weapon_logic_util.h"

void PotLogic1::start(Contexts*, GameEntity*) {}

bool PotLogic1::update(Contexts*, GameEntity*, float) {
  return true;
}

bool PotLogic1::over(Contexts*, GameEntity* e) {
  WeaponLogicUtil::MarkDestroyed(e);
  return true;
}
