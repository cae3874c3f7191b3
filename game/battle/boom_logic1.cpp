#include "game/battle/boom_logic1.h"

#include "game/battle/weapon_logic_util.h"
#include "game/entity/game_entity.h"

void BoomLogic1::start(Contexts*, GameEntity* e) {
  // The explosion's view plays it and ends the explosion when it completes.
  e->ReplaceAnimalName("hit", false);
}

bool BoomLogic1::update(Contexts*, GameEntity*, float) {
  return true;
}

bool BoomLogic1::over(Contexts*, GameEntity* e) {
  WeaponLogicUtil::MarkDestroyed(e);
  return true;
}
