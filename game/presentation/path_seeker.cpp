#include "game/presentation/path_seeker.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

PathSeeker::~PathSeeker() {
  RemoveRequester();
}

void PathSeeker::AddRequester() {
  if (requester_) return;
  engine::World* w = world();
  if (w == nullptr) return;
  requester_ = std::make_unique<engine::PathRequester>(w->paths());
}

void PathSeeker::RemoveRequester() {
  if (!requester_) return;
  requester_->CancelCurrentRequest();
  requester_.reset();
}

void PathSeeker::OnWorldGone() {
  // The world tells its components before it stops its path finder, so the requester can still
  // take itself off the finder here; afterwards there is no finder to use.
  RemoveRequester();
}
