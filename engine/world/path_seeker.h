#pragma once

#include <memory>

#include "engine/nav/path_requester.h"
#include "engine/world/world_component.h"

namespace engine {

// A scene object's own path requester on its world's path finder (an object driven along grid
// paths carries one). The requester exists from the first time the object goes live until the
// behaviour is destroyed or the world goes away; hiding the object cancels its outstanding
// request, so no answer arrives for an object that stopped driving.
class PathSeeker : public WorldComponent {
 public:
  PathSeeker() = default;

  // Null before the object first went live in a world, and after the world went away.
  PathRequester* requester() const { return requester_.get(); }

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;

 private:
  void OnWorldGone() override;

  std::unique_ptr<PathRequester> requester_;
};

}  // namespace engine
