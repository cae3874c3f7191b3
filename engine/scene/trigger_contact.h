#pragma once

#include <string>

namespace engine {

class SceneObject;

// What a behaviour learns when another collider enters one of its object's triggers. The world
// layer fills it from the physics contact; `other` is valid during the notification only (keep
// `otherId` to find the object again later with SceneObject::FindByInstanceId).
struct TriggerContact {
  SceneObject* other = nullptr;
  std::string otherTag;
  int otherId = 0;
};

}  // namespace engine
