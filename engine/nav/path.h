#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {

class PathFinder;
class PathRequester;
class WalkableGrid;

// The answer to one path request. Paths are pooled by their PathFinder: a path handed to a
// completion callback stays valid while someone holds a claim on it. A user that keeps the
// path beyond its callback claims it there and releases it when done; a path nobody claimed
// during its callback goes back to the pool right after it. Main thread only.
class Path {
 public:
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;

  // True when no way was found; Waypoints() is then empty.
  bool Failed() const { return failure_ != nullptr; }
  // Why the search failed (a fixed text), or an empty text.
  const char* ErrorMessage() const { return failure_ != nullptr ? failure_ : ""; }
  // World points from the start to the end, in order; at least two when the search succeeded.
  const std::vector<Vector2>& Waypoints() const { return waypoints_; }
  Vector2 RequestedStart() const { return start_; }
  Vector2 RequestedEnd() const { return end_; }

  // `user` identifies the claimant (usually `this` of the caller). Claiming twice with the
  // same user, or releasing without a claim, raises engine::Error.
  void Claim(const void* user);
  void Release(const void* user);
  std::size_t ClaimCount() const { return claims_.size(); }

 private:
  friend class PathFinder;
  Path() = default;

  // Written by the search (possibly on the worker thread) before completion is queued.
  std::vector<Vector2> waypoints_;
  const char* failure_ = nullptr;
  // Set on the main thread at submission; read by the search.
  Vector2 start_;
  Vector2 end_;
  float maxSnap_ = 0.0f;
  std::shared_ptr<const WalkableGrid> grid_;
  // Main thread only.
  PathFinder* finder_ = nullptr;
  PathRequester* requester_ = nullptr;
  std::uint64_t serial_ = 0;
  std::vector<const void*> claims_;
  bool pooled_ = false;
};

}  // namespace engine
