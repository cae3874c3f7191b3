/*
 * Supplies entities with scene objects and takes them back for reuse. LoadView draws an object
 * from the pool of its name, or builds one from a cached template, and links its controller;
 * UnloadView reverses this and returns the object to the same pool. The object's name is the only
 * record of its pool, so it must not change while the object is out. Preload requests gather first
 * and are turned into inactive pooled objects in one go.
 */
#include "game/presentation/view_service.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/entity/game_entity.h"
#include "game/presentation/view_behaviours.h"
#include "game/presentation/view_controler.h"

namespace {

struct FolderRule {
  const char* word;
  const char* folder;
};

// First match wins: a tank asset whose name also says "bullet" is still a tank.
constexpr std::array<FolderRule, 9> kFolderRules{{
    {"tank", "Prefabs/tanks/"},
    {"bullet", "Prefabs/Bullets/"},
    {"boom", "Prefabs/Explosions/"},
    {"box", "Prefabs/Boxes/"},
    {"firepot", "Prefabs/FirePot/"},
    {"trail", "Prefabs/Tankh/"},
    {"buffer", "Prefabs/Buffers/"},
    {"plane", "Prefabs/Planes/"},
    {"dead", "Prefabs/Explosions/"},
}};

}  // namespace

ViewService::ViewService(GameConfig* config, engine::Resources& resources,
                         engine::SceneManager* scenes)
    : _config(config), resources_(resources), scenes_(scenes) {
  // Done before any template is loaded through this service, because templates refer to behaviours
  // by these names.
  RegisterViewBehaviours();
}

engine::SceneManager& ViewService::Scenes() {
  if (scenes_ == nullptr) scenes_ = &engine::SceneManager::Shared();
  return *scenes_;
}

engine::TemplateLibrary& ViewService::Templates() {
  // Built on first use, which also delays the lookup of the shared scene manager until a template
  // is needed.
  if (!templates_) templates_ = std::make_unique<engine::TemplateLibrary>(resources_, Scenes());
  return *templates_;
}

ViewService::~ViewService() = default;

const char* ViewService::TemplateFolder(std::string_view poolName) {
  // The order of the table decides, not the position of the word in the name: "box_tank" goes to
  // the tank folder.
  for (const FolderRule& rule : kFolderRules) {
    if (poolName.find(rule.word) != std::string_view::npos) return rule.folder;
  }
  return "Prefabs/Common/";
}

std::string ViewService::TemplatePath(std::string_view poolName) {
  return std::string(TemplateFolder(poolName)) + std::string(poolName);
}

const std::string* ViewService::GetSprite(std::string_view type, const std::string& imgName) {
  if (const auto* cached = _spriteDict.TryGet(imgName)) {
    // Two levels of absence: no entry means never looked up, an entry without a value means looked
    // up and not found.
    return cached->has_value() ? &**cached : nullptr;
  }
  std::string path = (type == "trail" ? std::string("Images/Ch/") : std::string()) + imgName;
  std::optional<std::string> found;
  // The stored path has no extension; Resolve only tells whether an .svg or .png exists for it.
  if (resources_.Resolve(path, {".svg", ".png"})) found = std::move(path);
  _spriteDict.Insert(imgName, std::move(found));
  const auto* stored = _spriteDict.TryGet(imgName);
  return stored->has_value() ? &**stored : nullptr;
}

// Requests for one key add up: 3 and then 2 leave 5 pending.
void ViewService::AddPreloadAsset(const std::string& key, int count) {
  if (int* pending = PreloadAssetsDict.TryGet(key)) {
    *pending += count;
  } else {
    PreloadAssetsDict.Insert(key, count);
  }
}

void ViewService::StartPreloadAssets() {
  for (const auto& [key, count] : PreloadAssetsDict) PreloadPrefabs(key, count);
  PreloadAssetsDict.Clear();
}

void ViewService::PreloadPrefabs(const std::string& poolName, int count) {
  std::vector<engine::SceneObject*>& pool = Pool(poolName);
  // The size is cast to int so that the difference can go negative. Asking for 5 with 2 pooled
  // makes 3; asking for 2 with 5 pooled makes none.
  count -= static_cast<int>(pool.size());
  if (count <= 0) return;
  CachedPrefab(poolName);  // load before making the first one, so a broken template fails here
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* obj = Create(poolName);
    obj->SetActive(false);
    Pool(poolName).push_back(obj);
  }
}

// Goes to the template library on every call and refreshes the cache entry; CachedPrefab is the
// route that skips this when an entry exists.
std::shared_ptr<const engine::Template> ViewService::GetPrefabAsset(const std::string& poolName) {
  std::shared_ptr<const engine::Template> prefab = Templates().Load(TemplatePath(poolName));
  if (auto* cached = _prefabAssetsDict.TryGet(poolName)) {
    *cached = prefab;
  } else {
    _prefabAssetsDict.Insert(poolName, prefab);
  }
  return prefab;
}

engine::SceneObject* ViewService::SpawnPoolObject(const std::string& poolName) {
  std::vector<engine::SceneObject*>& pool = Pool(poolName);
  if (!pool.empty()) {
    // Taken from the front and returned at the back, so the object that has waited longest is
    // reused first.
    engine::SceneObject* obj = pool.front();
    pool.erase(pool.begin());
    obj->SetActive(true);
    return obj;
  }
  return Create(poolName);
}

void ViewService::DestroyPoolObject(engine::SceneObject* obj) {
  if (obj == nullptr) return;
  obj->SetActive(false);
  std::vector<engine::SceneObject*>& pool = Pool(obj->name());
  // An object pooled twice would be handed to two entities at once.
  if (std::find(pool.begin(), pool.end(), obj) == pool.end()) pool.push_back(obj);
}

IViewController* ViewService::LoadView(Contexts*, GameEntity* entity, const std::string& viewName) {
  engine::SceneObject* obj = SpawnPoolObject(viewName);
  if (obj == nullptr) return nullptr;
  auto* controller = obj->GetBehaviour<ViewControler>();
  if (entity->hasViewParent() && entity->viewParent()->value != nullptr) {
    // Parenting precedes Link, because a view's Link may set its position and a later change of
    // parent could disturb it.
    obj->SetParent(entity->viewParent()->value, false);
  }
  // The View component is added even with a null controller, and before Link, so the entity
  // already has it while the controller sets itself up.
  entity->AddView(controller);
  if (controller != nullptr) controller->Link(entity);
  return controller;
}

void ViewService::UnloadView(GameEntity* entity, IViewController* view) {
  if (view == nullptr || view->viewObject() == nullptr) return;
  engine::SceneObject* obj = view->viewObject();
  // Unlinking comes first, while the object is still active and in place; only then is it detached
  // and pooled.
  view->UnLink();
  obj->SetParent(nullptr, false);
  DestroyPoolObject(obj);
  if (entity != nullptr && entity->hasView()) entity->RemoveView();
}

void ViewService::DestroyAndUnload(const std::string&) {}

void ViewService::UnloadUnusedAssets() {
  resources_.ReleaseUnused();
}

std::size_t ViewService::PoolCount(const std::string& poolName) const {
  const auto* pool = pools.TryGet(poolName);
  return pool == nullptr ? 0 : pool->size();
}

// Creates an empty pool for an unknown name, whereas PoolCount only looks and leaves the map
// unchanged.
std::vector<engine::SceneObject*>& ViewService::Pool(const std::string& poolName) {
  if (auto* pool = pools.TryGet(poolName)) return *pool;
  pools.Insert(poolName, {});
  return *pools.TryGet(poolName);
}

std::shared_ptr<const engine::Template> ViewService::CachedPrefab(const std::string& poolName) {
  if (const auto* cached = _prefabAssetsDict.TryGet(poolName)) return *cached;
  return GetPrefabAsset(poolName);
}

engine::SceneObject* ViewService::Create(const std::string& poolName) {
  std::shared_ptr<const engine::Template> prefab = CachedPrefab(poolName);
  engine::SceneObject* obj = prefab->Instantiate(Scenes(), nullptr);
  // Replaces the template's own object name with the pool name, which DestroyPoolObject reads to
  // find the way back.
  obj->SetName(poolName);
  ++created_;
  return obj;
}
