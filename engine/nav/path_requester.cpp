#include "engine/nav/path_requester.h"

#include "engine/nav/path_finder.h"

namespace engine {

PathRequester::~PathRequester() {
  CancelCurrentRequest();
  finder_.Detach(*this);
}

PathRequester::CallbackId PathRequester::StartPath(Vector2 start, Vector2 end,
                                                   PathCallback callback) {
  CancelCurrentRequest();
  ++serial_;
  callback_ = std::move(callback);
  callbackId_ = nextCallbackId_++;
  finder_.Submit(*this, start, end);
  return callbackId_;
}

void PathRequester::CancelCurrentRequest() {
  // The answer still arrives, finds a newer serial and goes back to the pool; a search still
  // waiting for the worker is not run at all.
  if (callback_) {
    ++serial_;
    finder_.DropQueued(*this);
  }
  callback_ = nullptr;
}

void PathRequester::RemoveCallback(CallbackId id) {
  if (id == callbackId_) callback_ = nullptr;
}

}  // namespace engine
