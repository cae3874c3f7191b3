/*
 * Flies a shell that passes through tanks and crates, with one explosion for each, and ends at a
 * wall, at its range or, for a player's shell, outside the view. hurtList remembers what has
 * already exploded, since the contact record keeps its entries between updates.
 */
#include "game/battle/bullet_logic2.h"

#include "game/battle/logic_base.h"
#include "game/battle/weapon_logic_util.h"
#include "game/battle/weapon_record.h"

using namespace WeaponLogicUtil;

void BulletLogic2::start(Contexts*, GameEntity* e) {
  WeaponRecord::Open(e);
  hurtList.clear();
  e->setIsHurtWeapon(true);
  startPos = e->hasPosition() ? e->position()->value : engine::Vector2{};
  WeaponRecord::Bind(e, collisionList, posList);
}

bool BulletLogic2::update(Contexts* contexts, GameEntity* e, float) {
  WeaponRecord::Bind(e, collisionList, posList);
  const engine::Vector2 pos = e->hasPosition() ? e->position()->value : startPos;
  const bool isPlayer = e->hasAttackProp() && e->attackProp()->isPlayer;
  const float range = e->hasAttackProp() ? e->attackProp()->attackDist : 0.0f;
  // A null entry in the record stands for a wall.
  const bool hitWall = collisionList != nullptr && WeaponRecord::Contains(*collisionList, nullptr);
  // These endings come before the loop below, so contacts first seen in the same update get no
  // explosion.
  if ((isPlayer && !InView(ServicesOf(contexts), pos)) ||
      engine::Vector2::Distance(pos, startPos) >= range || hitWall) {
    e->bullet()->state = AttackState::OVER;
    return true;
  }
  if (collisionList == nullptr) return true;
  // One explosion at each tank or crate passed through.
  for (std::size_t i = 0; i < collisionList->size(); ++i) {
    GameEntity* struck = (*collisionList)[i];
    // Contacts A, B, A give two explosions: the second A is already in hurtList.
    if (WeaponRecord::Contains(hurtList, struck)) continue;
    LogicBase::CreateBulletBoom(contexts, e, struck);
    hurtList.push_back(struck);
  }
  return true;
}

bool BulletLogic2::over(Contexts*, GameEntity* e) {
  // The record is closed first, then the pointers into it are dropped.
  WeaponRecord::Close(e);
  collisionList = nullptr;
  posList = nullptr;
  hurtList.clear();
  e->setIsHurtWeapon(false);
  MarkDestroyed(e);
  return true;
}
