/*
 * Simulates a fixed pool of sparks: Emit relaunches the whole pool from one point, Advance ages
 * and moves it, and ColorOf and SizeOf turn a particle's age into its look. A lifetime of 0 marks
 * a spent particle for all of them.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Xorshift can never leave a zero state, so a seed of 0 is swapped for a nonzero constant.
ParticleBurst::ParticleBurst(ParticleBurstSettings settings, std::uint32_t seed)
    : settings_(settings), state_(seed == 0 ? 0x9E3779B9u : seed) {
  particles_.resize(static_cast<std::size_t>(std::max(0, settings_.count)));
}

float ParticleBurst::NextUnit() {
  // xorshift32: cheap and plenty for sparks.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void ParticleBurst::Emit(Vector2 origin) {
  for (Particle& p : particles_) {
    const float angle = NextUnit() * 2.0f * std::numbers::pi_v<float>;
    const float speed = settings_.speedMin + (settings_.speedMax - settings_.speedMin) * NextUnit();
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0.0f;
    p.lifetime = settings_.lifetime * (0.7f + 0.3f * NextUnit());
  }
}

void ParticleBurst::Advance(float dt) {
  // Linear in dt: drag 3 and dt 0.1 keep 0.7 of the speed. The floor at 0 stops a long step from
  // reversing the velocity.
  const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
  for (Particle& p : particles_) {
    if (p.lifetime <= 0.0f) continue;
    p.age += dt;
    if (p.age >= p.lifetime) {
      p.lifetime = 0.0f;
      continue;
    }
    p.position += p.velocity * dt;
    p.velocity *= keep;
  }
}

void ParticleBurst::Clear() {
  for (Particle& p : particles_) p.lifetime = 0.0f;
}

bool ParticleBurst::alive() const {
  return std::any_of(particles_.begin(), particles_.end(),
                     [](const Particle& p) { return p.lifetime > 0.0f; });
}

Color ParticleBurst::ColorOf(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return Color::Lerp(settings_.startColor, settings_.endColor, t);
}

float ParticleBurst::SizeOf(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return settings_.startSize + (settings_.endSize - settings_.startSize) * t;
}

}  // namespace engine
