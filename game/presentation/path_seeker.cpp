#include "game/presentation/path_seeker.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

void PathSeeker::AddRequester() {
  if (requester_) return;
  engine::World* world = engine::World::Of(*sceneObject());
  if (world == nullptr) return;
  requester_ = std::make_unique<engine::PathRequester>(world->paths());
}

void PathSeeker::RemoveRequester() {
  if (!requester_) return;
  requester_->CancelCurrentRequest();
  requester_.reset();
}
