#pragma once

#include "engine/core/vector2.h"
#include "game/battle/i_bullet_logic.h"

// A missile of the missile plane. It needs Target and Owner (given by the plane's view),
// steers at its target every frame (at the point recorded at launch once the target entity has no
// Position) and explodes within 1 unit of it (a damaging "boom_19").
class MissileBulletLogic : public IBulletLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;

  // (r + 360) modulo 360.
  static float MakeSureRightRotation(float r);

  engine::Vector2 endpos;
};
