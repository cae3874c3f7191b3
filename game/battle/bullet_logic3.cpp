/*
 * Carries one shell from launch to burst: start notes the launch point, update checks the possible
 * endings and sets the state to OVER, and over, run by the drive loop on a later frame, closes the
 * record and marks the entity destroyed.
 */
#include "game/battle/bullet_logic3.h"

#include "game/battle/logic_base.h"
#include "game/battle/weapon_logic_util.h"
#include "game/battle/weapon_record.h"

using namespace WeaponLogicUtil;

void BulletLogic3::start(Contexts*, GameEntity* e) {
  WeaponRecord::Open(e);
  startPos = e->hasPosition() ? e->position()->value : engine::Vector2{};
  WeaponRecord::Bind(e, collisionList, posList);
}

bool BulletLogic3::update(Contexts* contexts, GameEntity* e, float) {
  WeaponRecord::Bind(e, collisionList, posList);
  const engine::Vector2 pos = e->hasPosition() ? e->position()->value : startPos;
  const bool isPlayer = e->hasAttackProp() && e->attackProp()->isPlayer;
  // A shell without attack data has range 0, so it bursts on its first update.
  const float range = e->hasAttackProp() ? e->attackProp()->attackDist : 0.0f;
  // The first matching ending wins, so an off-screen player shell ends silently even at full
  // range.
  if (isPlayer && !InView(ServicesOf(contexts), pos)) {
    e->bullet()->state = AttackState::OVER;
  } else if (engine::Vector2::Distance(pos, startPos) >= range) {
    LogicBase::CreateBulletBoom(contexts, e);
    e->bullet()->state = AttackState::OVER;
  } else if (collisionList != nullptr && !collisionList->empty() && posList != nullptr &&
             !posList->empty()) {
    LogicBase::CreateBulletBoom(contexts, e, posList->front());
    e->bullet()->state = AttackState::OVER;
  }
  return true;
}

bool BulletLogic3::over(Contexts*, GameEntity* e) {
  WeaponRecord::Close(e);
  collisionList = nullptr;
  posList = nullptr;
  MarkDestroyed(e);
  return true;
}
