#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/world/template.h"

namespace engine {
class Resources;
class SceneManager;
class SceneObject;
}  // namespace engine

// The screens' template cache and object pool (shell previews of the shop and result screens,
// preloaded at start-up under "UI_" + shell UID). Separate from the world's view pools.
//
// One instance, made on first use. Templates are read through the shared resource loader and
// instantiated into the shared scene manager's active scene, unless Install names others.
class AssetsManager {
 public:
  static AssetsManager& GetInstance();
  // Test support: the next GetInstance() starts empty.
  static void ResetInstance();

  // Where templates come from and where objects are made. Both must outlive this instance.
  void Install(engine::Resources& resources, engine::SceneManager& scenes);

  // The template stored under `key`; otherwise loads it from `ResourceUrl`, stores it, makes one
  // object named `key` and pools it. Raises engine::Error when the template cannot be loaded.
  std::shared_ptr<const engine::Template> PreloadAssets(const std::string& ResourceUrl,
                                                        const std::string& key);
  bool CheckAssetObjectExist(const std::string& key) const;
  // An active object of pool `key`: the first pooled one that still exists, else a new one from
  // the stored template (or the one at `url`, then stored). Null when no object could be made.
  engine::SceneObject* SpawnPrefab(const std::string& key, const std::string& url);
  // Deactivates `obj` and pools it under its name, unless it waits there already. Nothing for
  // null. `IsForceDestroy` is not used: pooled objects are never destroyed.
  void ReleaseToPool(engine::SceneObject* obj, bool IsForceDestroy = false);
  // The stored template, or null.
  std::shared_ptr<const engine::Template> GetAssetByKey(const std::string& key) const;

  // Objects waiting in pool `key`.
  std::size_t PoolCount(const std::string& key) const;

  struct Pooled {
    engine::SceneObject* object;
    int instanceId;  // to tell whether the object still exists
  };
  engine::OrderedMap<std::string, std::shared_ptr<const engine::Template>> _prefabAssetsDict;
  engine::OrderedMap<std::string, std::vector<Pooled>> _prefabPools;

 private:
  AssetsManager() = default;
  engine::TemplateLibrary& Templates();
  engine::SceneManager& Scenes();
  std::shared_ptr<const engine::Template> LoadAndStore(const std::string& key,
                                                       const std::string& url);
  std::vector<Pooled>& Pool(const std::string& key);

  engine::Resources* resources_ = nullptr;
  engine::SceneManager* scenes_ = nullptr;
  std::unique_ptr<engine::TemplateLibrary> templates_;
};
