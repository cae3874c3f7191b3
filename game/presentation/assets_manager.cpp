/*
 * Hands out scene objects by key, reusing waiting ones before making new ones. A template is
 * loaded when its key is first needed and then kept. An object made from it gets the key as its
 * name, and ReleaseToPool reads that name to pick the list it returns to, so an object renamed
 * while borrowed lands in another pool. Loading and instantiating go through a template library
 * built on first need.
 */
#include "game/presentation/assets_manager.h"

#include <algorithm>

#include "engine/core/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace {

std::unique_ptr<AssetsManager>& Slot() {
  static std::unique_ptr<AssetsManager> instance;
  return instance;
}

}  // namespace

AssetsManager& AssetsManager::GetInstance() {
  std::unique_ptr<AssetsManager>& slot = Slot();
  if (!slot) slot.reset(new AssetsManager());
  return *slot;
}

void AssetsManager::ResetInstance() {
  Slot().reset();
}

// Dropping the library makes the next Templates() call build one on the new sources. Stored
// templates and pooled objects stay as they are, so keys loaded earlier keep their old template.
void AssetsManager::Install(engine::Resources& resources, engine::SceneManager& scenes) {
  resources_ = &resources;
  scenes_ = &scenes;
  templates_.reset();
}

engine::SceneManager& AssetsManager::Scenes() {
  return scenes_ != nullptr ? *scenes_ : engine::SceneManager::Shared();
}

engine::TemplateLibrary& AssetsManager::Templates() {
  if (!templates_) {
    templates_ = std::make_unique<engine::TemplateLibrary>(
        resources_ != nullptr ? *resources_ : engine::Resources::Shared(), Scenes());
  }
  return *templates_;
}

std::shared_ptr<const engine::Template> AssetsManager::LoadAndStore(const std::string& key,
                                                                    const std::string& url) {
  std::shared_ptr<const engine::Template> prefab = Templates().Load(url);
  _prefabAssetsDict.Insert(key, prefab);
  return prefab;
}

// Adds an empty list for an unknown key, so callers can push to or scan the result without a
// check.
std::vector<AssetsManager::Pooled>& AssetsManager::Pool(const std::string& key) {
  if (auto* pool = _prefabPools.TryGet(key)) return *pool;
  _prefabPools.Insert(key, {});
  return *_prefabPools.TryGet(key);
}

std::shared_ptr<const engine::Template> AssetsManager::PreloadAssets(const std::string& ResourceUrl,
                                                                     const std::string& key) {
  // A known key returns at once: the URL is not compared and no further object is pooled.
  if (auto known = GetAssetByKey(key)) return known;
  std::shared_ptr<const engine::Template> prefab = LoadAndStore(key, ResourceUrl);
  engine::SceneObject* obj = prefab->Instantiate(Scenes(), nullptr);
  obj->SetName(key);
  ReleaseToPool(obj);
  return prefab;
}

bool AssetsManager::CheckAssetObjectExist(const std::string& key) const {
  return _prefabAssetsDict.Contains(key);
}

engine::SceneObject* AssetsManager::SpawnPrefab(const std::string& key, const std::string& url) {
  std::vector<Pooled>& pool = Pool(key);
  while (!pool.empty()) {
    Pooled first = pool.front();
    // The entry leaves the pool before it is checked, so entries of destroyed objects are weeded
    // out as the loop runs. The longest-waiting object is tried first.
    pool.erase(pool.begin());
    // A screen may have destroyed an object it borrowed and returned: skip what is gone.
    engine::SceneObject* live = engine::SceneObject::FindByInstanceId(first.instanceId);
    if (live == nullptr || live->destroyPending()) continue;
    live->SetActive(true);
    return live;
  }
  std::shared_ptr<const engine::Template> prefab = GetAssetByKey(key);
  if (!prefab) prefab = LoadAndStore(key, url);
  engine::SceneObject* obj = prefab->Instantiate(Scenes(), nullptr);
  if (obj == nullptr) return nullptr;
  obj->SetName(key);
  return obj;
}

void AssetsManager::ReleaseToPool(engine::SceneObject* obj, bool) {
  if (obj == nullptr) return;
  obj->SetActive(false);
  std::vector<Pooled>& pool = Pool(obj->name());
  const int id = obj->instanceId();
  // Matching on the id keeps a double release from queueing the object twice, which would let two
  // spawns return the same object.
  const bool present =
      std::any_of(pool.begin(), pool.end(), [id](const Pooled& p) { return p.instanceId == id; });
  if (!present) pool.push_back({obj, id});
}

std::shared_ptr<const engine::Template> AssetsManager::GetAssetByKey(const std::string& key) const {
  const auto* stored = _prefabAssetsDict.TryGet(key);
  return stored == nullptr ? nullptr : *stored;
}

std::size_t AssetsManager::PoolCount(const std::string& key) const {
  const auto* pool = _prefabPools.TryGet(key);
  return pool == nullptr ? 0 : pool->size();
}
