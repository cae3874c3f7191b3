/*
 * Keeps one particle item in the world's draw list while live and emits bursts into it, on attach,
 * on request or on a timer. live_ guards handle_: Play, Clear and alive do not touch the draw list
 * without it.
 */
#include "engine/world/particle_system.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

void ParticleSystem::OnAttach(World& world) {
  handle_ =
      world.drawList().Add(ParticleItem{ParticleBurst(settings, seed), {sortingLayer, order}});
  live_ = true;
  sinceBurst_ = 0.0f;
  if (playOnEnable) Play();
}

void ParticleSystem::OnDetach(World& world) {
  if (live_) world.drawList().Remove(handle_);
  live_ = false;
}

void ParticleSystem::Play() {
  if (!live_ || world() == nullptr) return;
  world()->drawList().particles(handle_).burst.Emit(sceneObject()->position());
  sinceBurst_ = 0.0f;
}

void ParticleSystem::Clear() {
  if (!live_ || world() == nullptr) return;
  world()->drawList().particles(handle_).burst.Clear();
}

bool ParticleSystem::alive() const {
  return live_ && world() != nullptr && world()->drawList().particles(handle_).burst.alive();
}

void ParticleSystem::SyncDraw(World& world) {
  ParticleItem& item = world.drawList().particles(handle_);
  item.sort = {sortingLayer, order};
  if (repeatInterval > 0.0f) {
    sinceBurst_ += world.time().deltaTime();
    // Play resets the timer to 0, so the overshoot is dropped: an interval of 1 with frames of 0.3
    // seconds bursts every 1.2 seconds.
    if (sinceBurst_ >= repeatInterval) Play();
  }
}

}  // namespace engine
