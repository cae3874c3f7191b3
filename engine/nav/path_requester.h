#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/vector2.h"

namespace engine {

class Path;
class PathFinder;

// Called on the main thread from PathFinder::DeliverCompleted() with the finished path (never
// null). Claim the path to keep it past the call.
using PathCallback = std::function<void(Path*)>;

// One object's way of asking for paths (one per opponent tank). At most one request is current:
// a new StartPath replaces it. Main thread only; must not outlive its PathFinder.
class PathRequester {
 public:
  using CallbackId = std::uint64_t;

  explicit PathRequester(PathFinder& finder) : finder_(finder) {}
  ~PathRequester();
  PathRequester(const PathRequester&) = delete;
  PathRequester& operator=(const PathRequester&) = delete;

  // Requests a path from start to end (world units); `callback` gets the result. Cancels the
  // current request first. Returns the callback's id for RemoveCallback.
  CallbackId StartPath(Vector2 start, Vector2 end, PathCallback callback);
  // The current request's callback will not be called. Does nothing when none is outstanding.
  void CancelCurrentRequest();
  // Removes a callback given to StartPath; it is never called afterwards.
  void RemoveCallback(CallbackId id);
  // True when no request is waiting for its answer.
  bool IsDone() const { return !callback_; }

 private:
  friend class PathFinder;

  PathFinder& finder_;
  PathCallback callback_;
  CallbackId callbackId_ = 0;
  CallbackId nextCallbackId_ = 1;
  std::uint64_t serial_ = 0;  // of the current request; older answers are dropped
};

}  // namespace engine
