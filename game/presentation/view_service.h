#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/world/template.h"
#include "game/presentation/i_service.h"

class Contexts;
class GameConfig;
class GameEntity;
class IViewController;
namespace engine {
class Resources;
class SceneManager;
class SceneObject;
}  // namespace engine

// Makes, pools and binds the on-screen objects of entities.
//
// Objects are pooled by template name (an object's name is its pool name): a shown object is
// active and linked to one entity; a pooled one is inactive, unparented and linked to none.
// Templates, pools and pictures live for the whole run (DestroyAndUnload keeps them), so after a
// round's preload nothing is made or loaded while it plays.
//
// Templates are found by name with the folder rule (TemplateFolder): "Prefabs/tanks/tank_1",
// "Prefabs/Boxes/speed_box", "Prefabs/Common/PotView", ...
class ViewService : public IService {
 public:
  // Templates are read through `resources` and instantiated into the active scene of `scenes`
  // (null: the shared scene manager, looked up at the first instantiation).
  ViewService(GameConfig* config, engine::Resources& resources,
              engine::SceneManager* scenes = nullptr);
  ~ViewService() override;
  ViewService(const ViewService&) = delete;
  ViewService& operator=(const ViewService&) = delete;

  // The folder of a view template, by the first word the pool name contains (case matters):
  // "tank", "bullet", "boom", "box", "firepot", "trail", "buffer", "plane", "dead", else
  // "Prefabs/Common/".
  static const char* TemplateFolder(std::string_view poolName);
  static std::string TemplatePath(std::string_view poolName);

  // The picture resource path of `imgName` ("Images/Ch/" + imgName for type "trail", else
  // imgName as is), cached under `imgName` on first request; null when there is no such
  // picture (also cached: later requests answer null without looking again).
  const std::string* GetSprite(std::string_view type, const std::string& imgName);

  // Adds `count` objects to the pending preload of pool `key`.
  void AddPreloadAsset(const std::string& key, int count);
  // Turns every pending request into pooled objects, then forgets the requests.
  void StartPreloadAssets();
  // Fills pool `poolName` up to `count` objects (objects already pooled count toward it).
  void PreloadPrefabs(const std::string& poolName, int count);
  // Loads and caches the template of `poolName`; raises engine::Error when it cannot be loaded.
  std::shared_ptr<const engine::Template> GetPrefabAsset(const std::string& poolName);
  // An active object of pool `poolName`: the first pooled one, else a new one from the template.
  engine::SceneObject* SpawnPoolObject(const std::string& poolName);
  // Deactivates `obj` and appends it to the pool of its name (once).
  void DestroyPoolObject(engine::SceneObject* obj);

  // Takes an object of pool `viewName`, places it under the entity's ViewParent when it has one,
  // adds View (its controller; an empty one when the template has none) and links the
  // controller to the entity. Null only when no object could be had.
  IViewController* LoadView(Contexts* contexts, GameEntity* entity, const std::string& viewName);
  // Unlinks the view, detaches its object, returns it to its pool and removes View from the
  // entity. Nothing when `view` or its object is missing.
  void UnloadView(GameEntity* entity, IViewController* view);
  // Nothing: pools and templates survive a change of arena.
  void DestroyAndUnload(const std::string& poolName);
  // Asks the resource loader to release what nobody references any more.
  void UnloadUnusedAssets();

  // Objects waiting in pool `poolName` (0 for an unknown pool).
  std::size_t PoolCount(const std::string& poolName) const;
  // Objects made from templates so far.
  std::size_t createdCount() const { return created_; }

  GameConfig* _config = nullptr;
  engine::OrderedMap<std::string, std::shared_ptr<const engine::Template>> _prefabAssetsDict;
  engine::OrderedMap<std::string, std::vector<engine::SceneObject*>> pools;
  engine::OrderedMap<std::string, int> PreloadAssetsDict;
  engine::OrderedMap<std::string, std::optional<std::string>> _spriteDict;

 private:
  std::vector<engine::SceneObject*>& Pool(const std::string& poolName);
  std::shared_ptr<const engine::Template> CachedPrefab(const std::string& poolName);
  engine::SceneObject* Create(const std::string& poolName);

  engine::TemplateLibrary& Templates();
  engine::SceneManager& Scenes();

  engine::Resources& resources_;
  engine::SceneManager* scenes_;
  std::unique_ptr<engine::TemplateLibrary> templates_;
  std::size_t created_ = 0;
};
