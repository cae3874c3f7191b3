#pragma once

#include "game/battle/i_boom_logic.h"
#include "game/entity/entity_types.h"

// A damaging explosion: every tank or crate touching its area while it lasts is struck once
// through the weapon contact check.
class BoomLogic2 : public IBoomLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;

  GameEntityList* collisionList = nullptr;
  GameEntityList hurtList;
  Vector2List* posList = nullptr;
};
