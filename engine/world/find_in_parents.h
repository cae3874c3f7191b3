#pragma once

#include "engine/scene/scene_object.h"

namespace engine {

// The first behaviour of type T on `object` or on the nearest ancestor that has one, or null.
// Contacts name the collider's own object, which may be a part of a larger one (a collider child
// of the object that carries the logic): this finds the logic.
template <typename T>
T* FindInParents(SceneObject* object) {
  for (SceneObject* o = object; o != nullptr; o = o->parent()) {
    if (T* found = o->GetBehaviour<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
