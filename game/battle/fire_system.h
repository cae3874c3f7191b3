#pragma once

#include <vector>

#include "engine/core/vector2.h"
#include "engine/ecs/system.h"

class Contexts;
class GameEntity;
class Services;
namespace engine::ecs {
class Group;
}

// Runs every weapon state machine once per frame, in six steps, each skipping Destroyed
// entities:
//   1. the shot cycle (Fire): START starts the "fire" animation and waits for the view's
//      "shoot" signal (WAIT_SHOOT -> SHOOT), SHOOT creates the shells and muzzle flashes, then
//      the cool-down (Fire.delay) runs out and Fire is removed, which allows the next shot;
//   2. the missile-plane call (MissileFire): the plane at once, then the cool-down;
//   3-5. the behaviours of muzzle flashes (Pot), shells (Bullet) and explosions (Boom):
//      start in START (then ATTACKING), update while ATTACKING, over in OVER;
//   6. the timed power-ups, counted in the fixed order AtkSpeedTool, AtkRangeTool,
//      MutiWeaponTool, SpeedTool; one that expires ends that entity's counting for the frame.
// When Fire or MissileFire is removed (their OVER state) the rest of that step waits for the
// next frame. Member of the machine group after MoveSystem and before DestroySystem.
class FireSystem : public engine::ecs::IExecuteSystem {
 public:
  // `services` null: the container published in the meta context.
  explicit FireSystem(Contexts* contexts, Services* services = nullptr);
  void Execute() override;

  // The shells and muzzle flashes of one shot of `who`: one per muzzle anchor under
  // MutiWeaponTool, else from the main muzzle only.
  void CreateShot(GameEntity* who);
  // Calls the missile plane over `e`: it enters just off screen on a random side and leaves on
  // the opposite one.
  void CallMissilePlane(GameEntity* e);

  Contexts* _contexts = nullptr;
  engine::ecs::Group* _fireGroup = nullptr;         // Fire and View
  engine::ecs::Group* _missileFireGroup = nullptr;  // MissileFire and View
  engine::ecs::Group* _bulletGroup = nullptr;       // Bullet and View
  engine::ecs::Group* _boomGroup = nullptr;         // Boom and View
  engine::ecs::Group* _potGroup = nullptr;          // Pot and View
  engine::ecs::Group* _toolGroup = nullptr;         // any of the four power-ups
  Services* _services = nullptr;

 private:
  Services* services();
  void ShotCycle(float dt);
  void MissileCycle(float dt);
  void DrivePots(float dt);
  void DriveBullets(float dt);
  void DriveBooms(float dt);
  void CountPowerUps(float dt);

  // Where a shot leaves from: a muzzle anchor's world position and heading.
  struct Muzzle {
    engine::Vector2 position;
    float heading;
  };
  void CollectMuzzles(GameEntity* who, bool everyMuzzle);

  std::vector<GameEntity*> buffer_;  // snapshot of the group being walked
  std::vector<Muzzle> muzzles_;
};
