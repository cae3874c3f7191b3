/*
 * Hands a destroyed entity's data and logic objects back to the pool through one shared helper,
 * and ends an entity's brain.
 */
#include "game/battle/battle_pools.h"

#include "game/battle/i_boom_logic.h"
#include "game/battle/i_bullet_logic.h"
#include "game/battle/i_pot_logic.h"
#include "game/entity/game_entity.h"
#include "game/presentation/pool_service.h"
#include "game/profile/temp_bullet_data.h"
#include "game/rounds/i_ai_node.h"
#include "game/shell/services.h"

namespace BattlePools {
namespace {

// A null item, services or pool service makes this a no-op, so callers need no checks. Taking the
// base type lets one helper serve all the typed calls below, which need the full class definitions
// to convert.
void Return(Services* services, BaseItem* item) {
  if (item != nullptr && services != nullptr && services->poolService != nullptr) {
    services->poolService->Destroy(item);
  }
}

}  // namespace

void ReturnBulletData(Services* services, TempBulletData* data) {
  Return(services, data);
}

void ReturnBulletLogic(Services* services, IBulletLogic* logic) {
  Return(services, logic);
}

void ReturnBoomLogic(Services* services, IBoomLogic* logic) {
  Return(services, logic);
}

void ReturnAINode(Services* services, IAINode* node) {
  Return(services, node);
}

void ReturnPotLogic(Services* services, IPotLogic* logic) {
  Return(services, logic);
}

void EndBrain(Contexts& contexts, GameEntity& e, IAINode* brain) {
  if (brain != nullptr) brain->Over(&contexts, &e);
  // A brain that left its component behind must not keep a pooled node on a recycled entity.
  if (e.hasAIBrainLogic()) e.RemoveAIBrainLogic();
}

}  // namespace BattlePools
