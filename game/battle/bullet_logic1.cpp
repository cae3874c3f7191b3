/*
 * Flies a shell until it leaves the player's view, reaches its range or strikes something.
 * update() only sets the state to OVER; the clean-up is left to over(), which closes the contact
 * record opened by start().
 */
#include "game/battle/bullet_logic1.h"

#include "game/battle/logic_base.h"
#include "game/battle/weapon_logic_util.h"
#include "game/battle/weapon_record.h"

using namespace WeaponLogicUtil;

void BulletLogic1::start(Contexts*, GameEntity* e) {
  WeaponRecord::Open(e);
  e->setIsHurtWeapon(true);
  startPos = e->hasPosition() ? e->position()->value : engine::Vector2{};
  WeaponRecord::Bind(e, collisionList, posList);
}

bool BulletLogic1::update(Contexts* contexts, GameEntity* e, float) {
  WeaponRecord::Bind(e, collisionList, posList);
  const engine::Vector2 pos = e->hasPosition() ? e->position()->value : startPos;
  const bool isPlayer = e->hasAttackProp() && e->attackProp()->isPlayer;
  // Without attack data the range is 0, so the distance test holds at once and the shell ends on
  // its first update.
  const float range = e->hasAttackProp() ? e->attackProp()->attackDist : 0.0f;
  // Tested before the strikes: a shell with range 5 that is 5 away ends without an explosion, even
  // if it touched something in the same update.
  if ((isPlayer && !InView(ServicesOf(contexts), pos)) ||
      engine::Vector2::Distance(pos, startPos) >= range) {
    e->bullet()->state = AttackState::OVER;
    return true;
  }
  // A wall's empty entry counts as a strike too.
  if (collisionList != nullptr && !collisionList->empty()) {
    LogicBase::CreateBulletBoom(contexts, e);
    e->bullet()->state = AttackState::OVER;
  }
  return true;
}

bool BulletLogic1::over(Contexts*, GameEntity* e) {
  WeaponRecord::Close(e);
  collisionList = nullptr;
  posList = nullptr;
  e->setIsHurtWeapon(false);
  MarkDestroyed(e);
  return true;
}
