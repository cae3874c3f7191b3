/*
 * Drives a behaviour's lifecycle from a few flags: Refresh compares the state the behaviour should
 * be in with the one it is in and calls the hooks that are due, and NotifyDestroy ends it for
 * good. Routines, ordering and queued destruction are handed to the manager, so without one no
 * routine starts and no destruction is queued.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

Behaviour::~Behaviour() {
  if (manager_ != nullptr) {
    // Routines are registered under this pointer, so they must stop before the object goes.
    manager_->routines().StopAll(this);
    manager_->Unregister(this);
  }
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Refresh();
}

void Behaviour::SetExecutionOrder(int order) {
  if (executionOrder_ == order) return;
  executionOrder_ = order;
  if (manager_ != nullptr) manager_->MarkOrderChanged();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (manager_ == nullptr || destroyed_) return {};
  return manager_->routines().Start(std::move(routine), this);
}

bool Behaviour::StopRoutine(RoutineHandle routine) {
  return manager_ != nullptr && manager_->routines().Stop(routine);
}

void Behaviour::StopAllRoutines() {
  if (manager_ != nullptr) manager_->routines().StopAll(this);
}

void Behaviour::Destroy() {
  if (destroyPending_ || destroyed_ || manager_ == nullptr) return;
  destroyPending_ = true;
  manager_->QueueDestroy(this);
}

bool Behaviour::Steps() const {
  return live_ && started_ && !destroyPending_ && !object_->destroyPending();
}

void Behaviour::Refresh() {
  if (object_ == nullptr || destroyed_) return;
  auto objectLive = [this] {
    return object_->activeInHierarchy() && object_->scene() != nullptr &&
           object_->scene()->activated();
  };
  if (!awoken_ && objectLive()) {
    awoken_ = true;
    Awake();
    if (destroyed_) return;
  }
  // Read again: Awake may have changed the object or this behaviour.
  const bool want = awoken_ && enabled_ && objectLive();
  // The flag changes before the hook, so a hook that calls SetEnabled re-enters Refresh with the
  // current state; disabling inside OnEnable thus delivers OnDisable at once.
  if (want && !live_) {
    live_ = true;
    OnEnable();
  } else if (!want && live_) {
    live_ = false;
    OnDisable();
  }
}

void Behaviour::NotifyDestroy() {
  if (destroyed_) return;
  destroyed_ = true;  // first: nothing below may bring it back to life
  if (live_) {
    live_ = false;
    OnDisable();
  }
  if (awoken_) OnDestroy();
  // Runs after the hooks, which cannot add new routines because StartRoutine refuses once
  // destroyed_ is set.
  StopAllRoutines();
}

}  // namespace engine
