/*
 * Ties class names to C++ types so that behaviours can be created from a string through the pool,
 * as WeaponLogicUtil::SpawnLogic does. Registration must come before the first spawn by name.
 */
#include "game/battle/weapon_logics.h"

#include "game/battle/boom_logic1.h"
#include "game/battle/boom_logic2.h"
#include "game/battle/bullet_logic1.h"
#include "game/battle/bullet_logic2.h"
#include "game/battle/bullet_logic3.h"
#include "game/battle/missile_bullet_logic.h"
#include "game/battle/pot_logic1.h"
#include "game/battle/trail_logic1.h"
#include "game/presentation/pool_service.h"

void RegisterWeaponLogics() {
  // The string is the lookup key, so it must match the name callers pass, letter for letter.
  PoolService::RegisterClass<BulletLogic1>("BulletLogic1");
  PoolService::RegisterClass<BulletLogic2>("BulletLogic2");
  PoolService::RegisterClass<BulletLogic3>("BulletLogic3");
  PoolService::RegisterClass<MissileBulletLogic>("MissileBulletLogic");
  PoolService::RegisterClass<BoomLogic1>("BoomLogic1");
  PoolService::RegisterClass<BoomLogic2>("BoomLogic2");
  PoolService::RegisterClass<PotLogic1>("PotLogic1");
  PoolService::RegisterClass<TrailLogic1>("TrailLogic1");
}
