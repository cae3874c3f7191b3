#pragma once

#include "game/rounds/map_logic_base.h"

// The chaos arena: up to 10 opponents with all eight stat levels drawn one by one (the first
// ones of a round weaker), up to 50 bee boxes, opponents allowed on top of bee boxes, and supply
// planes that cross the arena near the player.
//
// Each InitObjects (new round or revive) starts one placement routine and one plane routine.
// Placement routines end with the round; plane routines run as long as the arena object, so
// every round and revive played on this arena adds a further 7 s schedule of planes (each
// launching only while at most one supply plane is already in flight).
class ChaoMapLogic : public MapLogicBase {
 public:
  static constexpr int kBeeTotalBoxCount = 50;
  static constexpr float kOpponentClearance = 2.0f;
  static constexpr float kBeeClearance = 1.0f;
  static constexpr float kPlaneInterval = 7.0f;
  static constexpr float kPlaneSpeed = 6.0f;
  // Half the side of the square around the player in which a plane drops its box.
  static constexpr float kDropSpread = 5.0f;

  void InitObjects() override;

  // Plane routines running on this arena.
  int runningPlaneRoutines() const { return planeRoutines_; }

  int _BeeTotalBoxCount = 0;
  engine::ecs::Group* _BeeboxGroup = nullptr;
  engine::ecs::Group* _DropPlaneGroup = nullptr;
  engine::ecs::Group* _MissilePlaneGroup = nullptr;

 protected:
  void InitOnce() override;
  void PlayingStep() override;
  void BoxExecute() override { BeeExecute(); }
  void VehicleExecute() override;
  bool SparedAtRoundEnd(const GameEntity& entity) const override;

  void BeeExecute();
  engine::Routine CreatePlane();
  void PlaneStep();

 private:
  int planeRoutines_ = 0;
};
