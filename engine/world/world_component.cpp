/*
 * Turns the enable, disable and destroy callbacks into paired attach and detach calls, registering
 * with the World once and staying registered while disabled.
 */
#include "engine/world/world_component.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

void WorldComponent::OnEnable() {
  if (world_ == nullptr) {
    world_ = World::Of(*sceneObject());
    if (world_ == nullptr) {
      if (!warned_) {
        Log::Error("'" + sceneObject()->name() + "': " + className() +
                   " needs an engine::World for its scene; it stays inert");
        warned_ = true;
      }
      // world_ stays null, so the next enable searches again, without a second message.
      return;
    }
    world_->Register(this);
  }
  attached_ = true;
  OnAttach(*world_);
}

void WorldComponent::OnDisable() {
  if (world_ == nullptr || !attached_) return;
  attached_ = false;
  OnDetach(*world_);
}

void WorldComponent::OnDestroy() {
  if (world_ == nullptr) return;
  // Skipped if OnDisable already detached, so OnDetach runs once per attach.
  if (attached_) {
    attached_ = false;
    OnDetach(*world_);
  }
  world_->Unregister(this);
  world_ = nullptr;
}

void WorldComponent::WorldGone() {
  OnWorldGone();
  attached_ = false;
  world_ = nullptr;
}

}  // namespace engine
