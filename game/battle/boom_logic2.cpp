/*
 * Gathers whatever the explosion touches, from the contact record opened in start() to its closing
 * in over(), which also marks the entity destroyed.
 */
#include "game/battle/boom_logic2.h"

#include "game/battle/weapon_logic_util.h"
#include "game/battle/weapon_record.h"

void BoomLogic2::start(Contexts*, GameEntity* e) {
  // Forgets targets left from an earlier run of this object.
  hurtList.clear();
  e->setIsHurtWeapon(true);
  e->ReplaceAnimalName("hit", false);
  WeaponRecord::Open(e);
  WeaponRecord::Bind(e, collisionList, posList);
}

bool BoomLogic2::update(Contexts*, GameEntity* e, float) {
  WeaponRecord::Bind(e, collisionList, posList);
  if (collisionList == nullptr) return true;
  for (GameEntity* struck : *collisionList) {
    // A target in the record on three updates is still listed once.
    if (!WeaponRecord::Contains(hurtList, struck)) hurtList.push_back(struck);
  }
  return true;
}

bool BoomLogic2::over(Contexts*, GameEntity* e) {
  WeaponRecord::Close(e);
  // The lists belong to the record just closed, so the pointers must not outlive it.
  collisionList = nullptr;
  posList = nullptr;
  hurtList.clear();
  e->setIsHurtWeapon(false);
  WeaponLogicUtil::MarkDestroyed(e);
  return true;
}
