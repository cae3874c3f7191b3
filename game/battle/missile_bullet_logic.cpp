#include "game/battle/missile_bullet_logic.h"

#include <cmath>
#include <numbers>

#include "game/battle/logic_base.h"
#include "game/battle/weapon_logic_util.h"
#include "game/entity/game_entity.h"

namespace {

// The target entity's position while it has one, else the point recorded at launch. A target
// entity recycled for something else that has a position is followed: entities are handles.
engine::Vector2 EndPosOf(const GameEntity* e) {
  const TargetComponent* target = e->target();
  if (target == nullptr) return e->hasPosition() ? e->position()->value : engine::Vector2{};
  if (target->gameEntity != nullptr && target->gameEntity->hasPosition())
    return target->gameEntity->position()->value;
  return target->position;
}

}  // namespace

float MissileBulletLogic::MakeSureRightRotation(float r) {
  return std::fmod(r + 360.0f, 360.0f);
}

void MissileBulletLogic::start(Contexts*, GameEntity* e) {
  endpos = EndPosOf(e);
}

bool MissileBulletLogic::update(Contexts* contexts, GameEntity* e, float) {
  endpos = EndPosOf(e);
  const engine::Vector2 pos = e->hasPosition() ? e->position()->value : endpos;
  const double degrees = std::atan2(endpos.y - pos.y, endpos.x - pos.x) * 180.0 / std::numbers::pi;
  e->ReplaceAngle(MakeSureRightRotation(static_cast<float>(degrees) - 90.0f));
  if (engine::Vector2::Distance(pos, endpos) < 1.0f) {
    LogicBase::CreateMissileBoom(contexts, e, "boom_19");
    e->bullet()->state = AttackState::OVER;
  }
  return true;
}

bool MissileBulletLogic::over(Contexts*, GameEntity* e) {
  WeaponLogicUtil::MarkDestroyed(e);
  return true;
}
