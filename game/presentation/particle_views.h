#pragma once

#include "game/presentation/view_controler.h"

// Views of particle effects: they rest at the entity's Position (or at (0, 0) on their parent
// when it has none) and end their part a fixed time after link.

// Particle explosions (a shell's, a broken crate's): strike by the weapon contact rule while
// they last; Boom.state = OVER one second after link.
class ParticleBoomView : public ViewControler {
 public:
  static constexpr float kLifetime = 1.0f;
  void Link(GameEntity* entity) override;
  void UnLink() override;

 protected:
  void Update() override;
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override;

 private:
  float left_ = -1.0f;  // seconds of game time until the end; a timer, so a shot allocates nothing
};

// The explosion of a destroyed tank; as ParticleBoomView.
class ParticleDeadBoomView : public ParticleBoomView {};

// A muzzle flash: Pot.state = OVER one second after link; no contacts.
class ParticlePotView : public ViewControler {
 public:
  static constexpr float kLifetime = 1.0f;
  void Link(GameEntity* entity) override;
  void UnLink() override;

 protected:
  void Update() override;

 private:
  float left_ = -1.0f;
};

// A power-up aura on a tank: sits at local (0, 0) on its parent tank.
class BufferView : public ViewControler {
 public:
  void Link(GameEntity* entity) override;
};
