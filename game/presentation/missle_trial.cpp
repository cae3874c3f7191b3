/*
 * Clears the trail and the particles when the object is disabled; each is looked up separately, so
 * either may be missing.
 */
#include "game/presentation/missle_trial.h"

#include "engine/scene/scene_object.h"
#include "engine/world/particle_system.h"
#include "engine/world/trail_renderer.h"

void MissleTrial::OnDisable() {
  if (auto* trail = sceneObject()->GetBehaviour<engine::TrailRenderer>()) trail->Clear();
  if (auto* particles = sceneObject()->GetBehaviour<engine::ParticleSystem>()) particles->Clear();
}
