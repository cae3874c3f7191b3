#include "engine/world/path_seeker.h"

#include "engine/world/world.h"

namespace engine {

void PathSeeker::OnAttach(World& world) {
  if (!requester_) requester_ = std::make_unique<PathRequester>(world.paths());
}

void PathSeeker::OnDetach(World&) {
  if (requester_) requester_->CancelCurrentRequest();
}

void PathSeeker::OnWorldGone() {
  // The finder still exists while the world tells its components; the requester must go first.
  requester_.reset();
}

}  // namespace engine
