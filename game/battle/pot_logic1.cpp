#include "game/battle/pot_logic1.h"

#include "game/battle/weapon_logic_util.h"
#include "game/entity/game_entity.h"
#include "game/presentation/pool_service.h"
#include "game/shell/services.h"

void PotLogic1::start(Contexts*, GameEntity*) {}

bool PotLogic1::update(Contexts*, GameEntity*, float) {
  return true;
}

bool PotLogic1::over(Contexts* contexts, GameEntity* e) {
  if (e->hasDestroyed()) return true;
  WeaponLogicUtil::MarkDestroyed(e);
  // The flash is recycled later this frame; the recycling returns shell and explosion
  // behaviours only, so a flash hands its own (stateless) behaviour back for the next shot.
  Services* services = WeaponLogicUtil::ServicesOf(contexts);
  if (services != nullptr && services->poolService != nullptr) services->poolService->Destroy(this);
  return true;
}
