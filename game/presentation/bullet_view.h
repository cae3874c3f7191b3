#pragma once

#include "game/presentation/moving_view.h"

// A shell: moves and turns with its entity, tags its object "Bullet", and hits what its trigger
// touches by the weapon contact rule.
class BulletView : public MovingView {
 public:
  void Link(GameEntity* entity) override;

 protected:
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override;
};

// A particle shell: as BulletView, turned by its local rotation.
class ParticleBulletView : public BulletView {
 public:
  ParticleBulletView() { localRotation_ = true; }
};
