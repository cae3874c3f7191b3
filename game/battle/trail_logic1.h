#pragma once

#include "game/battle/i_pot_logic.h"

// Track marks behind a driving tank: every 0.05 s, while the tank is on screen and has Speed,
// a mark entity (template "trail", sprite "trail_" + tank id) at the tank's position and
// heading.
class TrailLogic1 : public IPotLogic {
 public:
  void start(Contexts* contexts, GameEntity* e) override;
  bool update(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  bool over(Contexts* contexts, GameEntity* e) override;

  float TempTime = 0.0f;
  float Interval = 0.05f;
};
