#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/color.h"

namespace engine {

// What one burst looks like. Sizes are world units, speeds units per second, times seconds.
struct ParticleBurstSettings {
  int count = 16;
  float speedMin = 1.0f;
  float speedMax = 4.0f;
  float lifetime = 0.6f;  // the longest a particle lives; each lives 70..100 % of it
  Color startColor{1.0f, 0.85f, 0.3f, 1.0f};
  Color endColor{0.5f, 0.1f, 0.0f, 0.0f};
  float startSize = 0.35f;
  float endSize = 0.08f;
  float drag = 3.0f;  // fraction of the speed lost per second, as a rate
};

struct Particle {
  Vector2 position{};
  Vector2 velocity{};
  float age = 0.0f;
  float lifetime = 0.0f;  // 0: spent
};

// A one-shot spray of particles from a point, flying outward and fading. Drawing only: it draws
// its own random numbers (from `seed`), so it never disturbs the game's random sequence.
// Its particle storage is sized once; Emit and Advance allocate nothing.
class ParticleBurst {
 public:
  explicit ParticleBurst(ParticleBurstSettings settings = {}, std::uint32_t seed = 1);

  // Starts the burst over at `origin` (world units).
  void Emit(Vector2 origin);
  // Ages the particles by `dt` seconds of game time.
  void Advance(float dt);
  // Removes every particle at once (a pooled object reused elsewhere must not show old sparks).
  void Clear();
  // True while any particle is still alive.
  bool alive() const;

  const ParticleBurstSettings& settings() const { return settings_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's colour and size for its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 private:
  float NextUnit();  // uniform in [0, 1)

  ParticleBurstSettings settings_;
  std::vector<Particle> particles_;
  std::uint32_t state_;
};

}  // namespace engine
