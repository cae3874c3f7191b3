#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

class SceneManager;

// A set of root objects with their subtrees. Behaviours of a scene that is not active yet (one
// being loaded) wait: they get Awake and OnEnable when the scene activates.
class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool activated() const { return activated_; }
  SceneManager& manager() const { return manager_; }

  // A new object: a root of this scene, or a child of `parent` (which must be in this scene).
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

  std::size_t rootCount() const { return roots_.size(); }
  SceneObject* root(std::size_t index) const { return roots_.at(index).get(); }
  // A root by name, or a path "root/child/..." from the roots. Null when absent.
  SceneObject* Find(std::string_view path) const;
  // Objects in this scene, counting children.
  std::size_t objectCount() const;

 private:
  friend class SceneManager;
  friend class SceneObject;

  Scene(SceneManager& manager, std::string name, bool activated);

  void Activate();
  // OnDisable/OnDestroy for every object, then frees them.
  void DestroyAll();
  void AdoptRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* object);

  SceneManager& manager_;
  std::string name_;
  bool activated_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
