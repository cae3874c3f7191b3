#pragma once

class Contexts;
class GameEntity;
class IAINode;
class IBoomLogic;
class IBulletLogic;
class IPotLogic;
class Services;
class TempBulletData;

// Returns the objects a destroyed entity held to the object pool (PoolService), by class name.
namespace BattlePools {

void ReturnBulletData(Services* services, TempBulletData* data);
void ReturnBulletLogic(Services* services, IBulletLogic* logic);
void ReturnBoomLogic(Services* services, IBoomLogic* logic);
void ReturnAINode(Services* services, IAINode* node);
void ReturnPotLogic(Services* services, IPotLogic* logic);
// Runs the brain's end step (Over); the brain returns itself to the pool and removes its
// component. When there is no brain object the component is removed here.
void EndBrain(Contexts& contexts, GameEntity& e, IAINode* brain);

}  // namespace BattlePools
