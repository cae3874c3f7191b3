#pragma once

#include "game/battle/i_boom_logic.h"

// A visual explosion: it plays the "hit" animation; its view ends it when the animation (or
// a particle effect's fixed time) is over.
class BoomLogic1 : public IBoomLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;
};
