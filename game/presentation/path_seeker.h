#pragma once

#include <memory>

#include "engine/nav/path_requester.h"
#include "engine/world/world_component.h"

// The path requester an opponent tank's object carries while it shows an opponent (the vehicle
// view adds it at link and removes it at unlink). The path-following nodes ask for paths through
// it: FindInParents<PathSeeker>(tankObject)->requester().
//
// A requester must not outlive its world's path finder: when the world goes first, the requester
// is dropped as the world announces its end, while the finder still stands.
class PathSeeker : public engine::WorldComponent {
 public:
  ~PathSeeker() override;

  // Null while the object carries no requester (it shows the player, or waits in its pool).
  engine::PathRequester* requester() const { return requester_.get(); }
  bool hasRequester() const { return requester_ != nullptr; }

  // Makes the requester over the path finder of the object's world; nothing when there is no
  // world or the requester exists.
  void AddRequester();
  // Cancels the current request and drops the requester.
  void RemoveRequester();

 private:
  void OnWorldGone() override;

  std::unique_ptr<engine::PathRequester> requester_;
};
