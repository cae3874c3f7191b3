#pragma once

#include "game/battle/i_pot_logic.h"

// A muzzle flash: its view ends it one second after it is shown. The recycling of its entity hands
// the behaviour back to the object pool, so that flashes cost no new object per shot.
class PotLogic1 : public IPotLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;
};
