#pragma once

#include <vector>

#include "engine/ecs/system.h"

class Contexts;
class GameEntity;
class Services;
namespace engine::ecs {
class Group;
}

// Turns headings and speeds into motion once per frame, while the top-level state is PLAYING or
// OVER (the world stands still otherwise):
//   1. every active entity with Angle and a View gets RotateToAngle(Angle), every frame;
//   2. every active entity with Speed moves along its heading at Speed (+ SpeedTool.addValue),
//      never slower than 5 units per second when that sum is below 1: entities with a View get
//      MoveToPosition(next, distance) for the view to resolve, the others their Position;
//   3. the camera looks at the player's tank; once it is gone, the camera is nudged every 2 s
//      while opponents remain.
class MoveSystem : public engine::ecs::IExecuteSystem {
 public:
  // `services` null: the one published in the meta context.
  explicit MoveSystem(Contexts* contexts, Services* services = nullptr);
  void Execute() override;

  // The speed actually used for an entity of speed `speed` and power-up bonus `addValue`.
  static float EffectiveSpeed(float speed, float addValue);

  Contexts* _contexts = nullptr;
  engine::ecs::Group* _Rotation_Group = nullptr;
  engine::ecs::Group* _Move_Group = nullptr;
  engine::ecs::Group* _AIvehicleGroup = nullptr;
  float TempTime = 0.0f;
  float intervalTime = 2.0f;
  Services* _services = nullptr;

 private:
  Services* services();
  std::vector<GameEntity*> buffer_;  // reused snapshot of a group
};
