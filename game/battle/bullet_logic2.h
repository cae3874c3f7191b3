#pragma once

#include "engine/core/vector2.h"
#include "game/battle/i_bullet_logic.h"
#include "game/entity/entity_types.h"

// A penetrator: it flies on through tanks and crates, damaging each once and leaving an
// explosion at each, and stops (without an explosion) at a wall, at its range, or, for the
// player's shells, off screen.
class BulletLogic2 : public IBulletLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;

  engine::Vector2 startPos;
  GameEntityList* collisionList = nullptr;
  // Struck entities that already got their explosion.
  GameEntityList hurtList;
  Vector2List* posList = nullptr;
};
