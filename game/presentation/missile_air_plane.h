#pragma once

#include <vector>

#include "game/presentation/moving_view.h"

namespace engine {
class SceneObject;
}

// The missile plane a missile call sends (entity with AirMissilePlane). Once inside the arena
// and within 10 units of the calling tank it launches two missiles from "p0" and "p1": at the
// nearest on-screen tanks within 10 units of the caller (the same one twice when there is only
// one; random screen points when there is none). It then banks away by `dir` degrees a frame
// and is Destroyed 15 units from the caller (or from where the caller was at link).
class MissileAirPlane : public MovingView {
 public:
  static constexpr float kReach = 10.0f;
  static constexpr float kLeaveDistance = 15.0f;

  void Link(GameEntity* entity) override;
  void UnLink() override;

  engine::SceneObject* p0 = nullptr;
  engine::SceneObject* p1 = nullptr;
  bool _isDrop = false;
  float dir = 0.0f;
  engine::Vector2 pos;
  std::vector<GameEntity*> _list;

 protected:
  void Update() override;

 private:
  void Launch(GameEntity* owner);
  void CreateMissile(engine::SceneObject* from, GameEntity* target);
};
