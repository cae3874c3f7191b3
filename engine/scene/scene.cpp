/*
 * Owns the root objects of one scene and, through them, their subtrees. CreateObject grows the
 * tree, Find and objectCount walk it, and AdoptRoot and ReleaseRoot pass ownership of a root in
 * and out for reparenting and moves between scenes. DestroyAll notifies before it frees.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/error.h"

namespace engine {

Scene::Scene(SceneManager& manager, std::string name, bool activated)
    : manager_(manager), name_(std::move(name)), activated_(activated) {}

Scene::~Scene() {
  DestroyAll();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  if (parent != nullptr && parent->scene_ != this) {
    throw Error("Cannot create '" + name + "' under '" + parent->name() + "' of another scene",
                "create it through the parent's own scene (parent->CreateChild)");
  }
  std::unique_ptr<SceneObject> object(new SceneObject(this, std::move(name)));
  SceneObject* raw = object.get();
  if (parent == nullptr) {
    roots_.push_back(std::move(object));
  } else {
    raw->parent_ = parent;
    // A child made under an object already marked for destruction is marked too, since it will be
    // freed with that parent.
    raw->destroyPending_ = parent->destroyPending_;
    parent->children_.push_back(std::move(object));
  }
  return raw;
}

// Leading slashes are skipped, so "/a/b" equals "a/b". The first root with a matching name
// decides: a later root of the same name is not tried.
SceneObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  if (first.empty()) return nullptr;
  for (const auto& root : roots_) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    return root->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

std::size_t Scene::objectCount() const {
  auto count = [](auto& self, const SceneObject* o) -> std::size_t {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o->childCount(); ++i) n += self(self, o->child(i));
    return n;
  };
  std::size_t total = 0;
  for (const auto& root : roots_) total += count(count, root.get());
  return total;
}

void Scene::Activate() {
  if (activated_) return;
  // Set before the callbacks run, so a nested call returns at once.
  activated_ = true;
  // Awake and OnEnable for every object, roots in order, parents before children. A snapshot:
  // an Awake may move its object out of this scene (kept across loads), which shifts roots_.
  std::vector<SceneObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.push_back(root.get());
  for (SceneObject* root : roots) root->RefreshSubtree();
}

void Scene::DestroyAll() {
  // Notify first (roots created meanwhile are notified too), then free.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->NotifyDestroySubtree();
  // Moved out first, so roots_ is already empty while the destructors run.
  auto roots = std::move(roots_);
  roots_.clear();
  roots.clear();
}

// Updates the scene pointer of the root alone; a subtree from another scene also needs
// SetSceneRecursive.
void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
  object->parent_ = nullptr;
  object->scene_ = this;
  roots_.push_back(std::move(object));
}

// Null when the object is not a root here. The caller becomes the owner, and dropping the result
// deletes the subtree.
std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [object](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneObject> released = std::move(*it);
  roots_.erase(it);
  return released;
}

}  // namespace engine
