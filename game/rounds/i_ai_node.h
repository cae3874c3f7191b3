#pragma once

#include "game/profile/base_item.h"

class Contexts;
class GameEntity;

// A computer tank's brain node (travel) or attack node (aim and fire), run once per frame by
// AIRuntimeSystem according to the state of the component holding it (AIBrainLogic or
// AIAttackLogic): INIT calls Init, EXECUTE Execute, BRAKE Break, OVER Over.
//
// Nodes are pooled by class name (PoolService) and reused by one opponent after another, so Init
// resets every piece of per-use state and moves the component to EXECUTE. A node that finds its
// tank destroyed moves the component to OVER; Over releases whatever the node holds.
class IAINode : public BaseItem {
 public:
  virtual void Init(Contexts* contexts, GameEntity* e) = 0;
  // `dealtaTime`: the frame time in seconds. The result is not used.
  virtual bool Execute(Contexts* contexts, GameEntity* e, float dealtaTime) = 0;
  virtual void Break(Contexts* contexts, GameEntity* e) = 0;
  virtual void Over(Contexts* contexts, GameEntity* e) = 0;
};
