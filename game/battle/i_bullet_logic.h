#pragma once

#include "game/profile/base_item.h"

class Contexts;
class GameEntity;

// A shell's or missile's behaviour, driven through the Bullet component by FireSystem.
//
// The driver calls start once in state START, update every frame in the running state with the
// frame time, and over every frame in state OVER until the entity is recycled; the results are
// not used. A behaviour ends itself by setting the driving state to OVER, and its over marks the
// entity Destroyed. Objects are pooled by class name (PoolService) and reused as they were
// left, so start resets every piece of per-use state.
class IBulletLogic : public BaseItem {
 public:
  virtual void start(Contexts* contexts, GameEntity* e) = 0;
  virtual bool update(Contexts* contexts, GameEntity* e, float dealtaTime) = 0;
  virtual bool over(Contexts* contexts, GameEntity* e) = 0;
};
