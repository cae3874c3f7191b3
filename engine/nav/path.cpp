/*
 * Keeps track of who still holds a path by user pointer, and returns the path to its finder once
 * the last claim is released.
 */
#include "engine/nav/path.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/nav/path_finder.h"

namespace engine {

void Path::Claim(const void* user) {
  if (pooled_) throw Error("A path was claimed after it went back to its pool");
  if (std::find(claims_.begin(), claims_.end(), user) != claims_.end()) {
    throw Error("This path is already claimed by this user", "claim a path once, release once");
  }
  claims_.push_back(user);
}

void Path::Release(const void* user) {
  auto it = std::find(claims_.begin(), claims_.end(), user);
  if (it == claims_.end()) {
    throw Error("A path was released by a user that had not claimed it");
  }
  claims_.erase(it);
  // From here the next Submit may reuse the path, so the releasing user must drop its pointer.
  if (claims_.empty()) finder_->Recycle(this);
}

}  // namespace engine
