#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/trigger_contact.h"

namespace engine {

class Scene;
class SceneManager;

// A node of the scene: name, tag, activity, parent and ordered children, a 2D transform and the
// behaviours attached to it. Objects are owned by their parent, root objects by their scene;
// create them through Scene::CreateObject, SceneManager::CreateObject or CreateChild.
//
// Transform: positions in world units, rotations in degrees counter-clockwise (reported in
// [0, 360)), scales as factors per local axis. The world transform is the parent's world
// transform applied to the local one; world rotation is the sum of the rotations on the way up
// (negative scales do not mirror it).
//
// Destroy is deferred: the object and its children are torn down (OnDisable, OnDestroy, routines
// stopped, memory freed) at the end of the frame. Until then they stay in the hierarchy but
// their behaviours get no further steps.
class SceneObject {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Unique among all objects ever created in this process, never 0, never reused.
  int instanceId() const { return instanceId_; }
  // The live object with that number, or null (destroyed or never existed).
  static SceneObject* FindByInstanceId(int id);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all of its ancestors.
  bool activeInHierarchy() const;
  // Behaviours below learn of the change through OnEnable/OnDisable (and Awake the first time).
  void SetActive(bool active);

  Scene* scene() const { return scene_; }
  SceneManager& manager() const;

  // --- hierarchy
  SceneObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: a root object of its scene), as the
  // last child. With `worldPositionStays` the world position, rotation and scale are kept (the
  // local values change); without, the local values are kept. Raises engine::Error when
  // `parent` is this object or one of its descendants.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const { return children_.at(index).get(); }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  // A direct child by name, or a path of names "a/b/c" walking down; the first match at each
  // level, inactive ones included. Null when absent.
  SceneObject* FindChild(std::string_view path) const;
  // A new active child at local (0, 0), rotation 0, scale (1, 1).
  SceneObject* CreateChild(std::string name);

  // --- transform
  Vector2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector2 position) { localPosition_ = position; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vector2 localScale() const { return localScale_; }
  void SetLocalScale(Vector2 scale) { localScale_ = scale; }

  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;
  void SetRotation(float degrees);
  // The product of the scales on the way up.
  Vector2 lossyScale() const;

  Vector2 TransformPoint(Vector2 localPoint) const;
  Vector2 InverseTransformPoint(Vector2 worldPoint) const;
  // The object's local up axis (0, 1) in the world, of unit length.
  Vector2 up() const;

  // --- behaviours
  // Attaches a new instance of a registered class; raises engine::Error for an unknown name.
  Behaviour* AddBehaviour(std::string_view className);
  template <typename T, typename... Args>
  T* AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "T must derive from engine::Behaviour");
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = behaviour.get();
    Attach(std::move(behaviour), BehaviourRegistry::NameOf(std::type_index(typeid(T))));
    return raw;
  }
  template <typename T>
  T* GetBehaviour() const {
    for (const auto& behaviour : behaviours_) {
      if (auto* typed = dynamic_cast<T*>(behaviour.get())) return typed;
    }
    return nullptr;
  }
  // The first behaviour attached under `className`.
  Behaviour* GetBehaviour(std::string_view className) const;
  // This object first, then its children depth first; inactive objects only when asked.
  template <typename T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetBehaviour<T>()) return own;
    for (const auto& c : children_) {
      if (T* found = c->template GetBehaviourInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  std::size_t behaviourCount() const { return behaviours_.size(); }
  Behaviour* behaviour(std::size_t index) const { return behaviours_.at(index).get(); }

  // The world layer's entry point: OnTriggerEnter2D on each live behaviour of this object.
  void SendTriggerEnter2D(const TriggerContact& contact);

  // --- lifetime
  // Marks this object and its children for destruction at the end of the frame.
  void Destroy();
  // This object or an ancestor was marked by Destroy.
  bool destroyPending() const;

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Behaviour;

  SceneObject(Scene* scene, std::string name);

  void Attach(std::unique_ptr<Behaviour> behaviour, std::string className);
  // Runs every behaviour's lifecycle check in this subtree, parents first.
  void RefreshSubtree();
  void SetSceneRecursive(Scene* scene);
  // OnDisable and OnDestroy for the whole subtree, parents first; no memory is freed.
  void NotifyDestroySubtree();
  // Frees behaviours marked by Behaviour::Destroy (after their notifications).
  void ReleaseDestroyedBehaviours();
  std::unique_ptr<SceneObject> DetachFromOwner();

  int instanceId_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  Vector2 localPosition_;
  float localRotation_ = 0.0f;
  Vector2 localScale_{1.0f, 1.0f};
};

}  // namespace engine
