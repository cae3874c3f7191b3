#pragma once

#include "engine/core/vector2.h"
#include "game/battle/i_bullet_logic.h"
#include "game/entity/entity_types.h"

// A shell that deals no contact damage itself: it explodes at its first strike point or, when
// it strikes nothing, at its range. A player's shell leaving the screen ends without one.
class BulletLogic3 : public IBulletLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;

  engine::Vector2 startPos;
  GameEntityList* collisionList = nullptr;
  Vector2List* posList = nullptr;
};
