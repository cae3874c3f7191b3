#pragma once

#include <cstdint>

#include "engine/render/draw_list.h"
#include "engine/render/particle_burst.h"
#include "engine/world/world_component.h"

namespace engine {

// A burst of particles at its object (explosion sparks, muzzle smoke, buff sparkles). Plays
// when it goes live unless `playOnEnable` is off; with `repeatInterval` above 0 it bursts again
// every that many seconds of game time while live. Particles fly in world space, so they stay
// where they were emitted when the object moves on.
class ParticleSystem : public WorldComponent {
 public:
  ParticleBurstSettings settings;
  bool playOnEnable = true;
  float repeatInterval = 0.0f;
  int sortingLayer = 0;
  int order = 0;
  std::uint32_t seed = 1;

  // Starts a burst at the object's position now.
  void Play();
  // Removes every particle (a pooled object shown elsewhere must not show old sparks).
  void Clear();
  bool alive() const;
  DrawHandle handle() const { return handle_; }

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;

 private:
  void SyncDraw(World& world) override;
  void OnWorldGone() override { live_ = false; }

  DrawHandle handle_;
  bool live_ = false;
  float sinceBurst_ = 0.0f;
};

}  // namespace engine
