#pragma once

#include "game/rounds/map_logic_base.h"

// The classic arena (also the declared team mode's): keeps up to 10 opponents and 30 crates on
// the field, refilling it away from the player, one opponent and one crate at most per 0.1 s
// step.
class ClassicMapLogic : public MapLogicBase {
 public:
  static constexpr int kTotalBoxCount = 30;
  static constexpr float kOpponentClearance = 4.0f;
  static constexpr float kBoxClearance = 1.0f;
  // From this profile level on, opponents match the player's levels exactly.
  static constexpr int kEvenMatchPlayerLevel = 6;

  void InitObjects() override;

  int _TotalBoxCount = 0;
  engine::ecs::Group* _boxGroup = nullptr;

 protected:
  void InitOnce() override;
  void PlayingStep() override;
  void BoxExecute() override;
  void VehicleExecute() override;
  bool SparedAtRoundEnd(const GameEntity& entity) const override;
};
