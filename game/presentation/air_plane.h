#pragma once

#include <array>

#include "engine/physics/physics_handles.h"
#include "game/presentation/moving_view.h"

namespace engine::ecs {
class Group;
}

// The chaos arena's supply plane (entity with AirDropPlane): it flies its line and, once near
// its drop point over free ground inside the arena, drops one parachute with a power-up box
// (a roll of p in [0, 100) with p <= 50 drops, else it rolls again next frame). No drop while
// more than 5 power-up boxes exist. Within 1 unit of its end point it is Destroyed.
class AirPlane : public MovingView {
 public:
  static constexpr int kMaxBoxes = 5;
  static constexpr float kDropReach = 10.0f;
  static constexpr float kEndReach = 1.0f;
  static constexpr float kFreeRadius = 1.0f;

  void Link(GameEntity* entity) override;

  bool _isDrop = false;
  std::array<engine::ColliderId, 5> _BufferBoxColliders{};
  engine::ecs::Group* _BufferboxGroup = nullptr;

 protected:
  void Update() override;

 private:
  bool GroundIsFree(engine::Vector2 at);
};
