#pragma once

#include "engine/core/vector2.h"
#include "game/battle/i_bullet_logic.h"
#include "game/entity/entity_types.h"

// A shell that explodes on its first strike (a tank, a crate or a wall) and deals contact
// damage; at its range it vanishes without an explosion. A player's shell also ends as soon as
// it leaves the screen (without an explosion).
class BulletLogic1 : public IBulletLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;

  engine::Vector2 startPos;
  // The contact record the weapon view appends to is the CollisionList component; these are
  // its two lists while the shell flies (null otherwise).
  GameEntityList* collisionList = nullptr;
  Vector2List* posList = nullptr;
};
