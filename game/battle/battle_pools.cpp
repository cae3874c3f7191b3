#include "game/battle/battle_pools.h"

#include "game/entity/game_entity.h"

// The object pool lands with the presentation layer and the opponent nodes with the rounds;
// until then there is nothing to return.
namespace BattlePools {

void ReturnBulletData(Services*, TempBulletData*) {}
void ReturnBulletLogic(Services*, IBulletLogic*) {}
void ReturnBoomLogic(Services*, IBoomLogic*) {}
void ReturnAINode(Services*, IAINode*) {}

void EndBrain(Contexts&, GameEntity& e, IAINode*) {
  if (e.hasAIBrainLogic()) e.RemoveAIBrainLogic();
}

}  // namespace BattlePools
