#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/presentation/i_service.h"
#include "game/profile/base_item.h"
#include "game/screens/gui_view_base.h"

class Contexts;
class GameConfig;

// Recycles plain logic objects (opponent nodes, shell and explosion logics, data records) and
// screen objects by class name. Nothing here is freed during a run: the service owns every
// object it ever made, and a returned object waits in its pool, as it was left, for the next
// Spawn of its class (its user re-initialises it).
//
// Classes are found by name through a process-wide registry. Register each pooled class once at
// start-up, from code that surely runs (static libraries drop unused registration objects):
//   PoolService::RegisterClass<BoomLogic1>("BoomLogic1");
//   PoolService::RegisterUIClass<FlyMoney>("FlyMoney");
// then:
//   auto* logic = poolService->Spawn<IBoomLogic>("BoomLogic1");   ... poolService->Destroy(logic);
class PoolService : public IService {
 public:
  using ItemFactory = std::function<std::unique_ptr<BaseItem>()>;
  using UIFactory = std::function<std::unique_ptr<GUIViewBase>()>;

  PoolService(Contexts* contexts, GameConfig* config);
  ~PoolService() override;
  PoolService(const PoolService&) = delete;
  PoolService& operator=(const PoolService&) = delete;

  // ---- the class registry (shared by every PoolService) ----
  // Registering the same class under the same name again is harmless; a name taken by another
  // class raises engine::Error.
  template <typename T>
  static void RegisterClass(std::string name) {
    static_assert(std::is_base_of_v<BaseItem, T>, "pooled logic objects derive from BaseItem");
    AddItemClass(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  template <typename T>
  static void RegisterUIClass(std::string name) {
    static_assert(std::is_base_of_v<GUIViewBase, T>,
                  "pooled screen objects derive from GUIViewBase");
    AddUIClass(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  static bool IsClassRegistered(std::string_view name);
  static bool IsUIClassRegistered(std::string_view name);
  // The registered name of an object's class; empty when its class is not registered.
  static std::string ClassNameOf(const BaseItem& item);
  static std::string UIClassNameOf(const GUIViewBase& item);
  // Forgets every registration (tests).
  static void ClearRegistry();

  // ---- pools ----
  // The first waiting object of pool `resName`, removed from the pool; otherwise (creating the
  // empty pool when missing) a new object of the class registered as `resName`. Raises
  // engine::Error when no class has that name.
  BaseItem* Spawn(const std::string& resName);
  template <typename T>
  T* Spawn(const std::string& resName) {
    return dynamic_cast<T*>(Spawn(resName));
  }
  // Puts `item` (made by Spawn) at the end of the pool of its class name. Null does nothing; an
  // object already waiting in its pool is not added twice (two users would share it).
  void Destroy(BaseItem* item);

  // The same for screen objects, in `uiPools`.
  GUIViewBase* SpawnUI(const std::string& resName);
  template <typename T>
  T* SpawnUI(const std::string& resName) {
    return dynamic_cast<T*>(SpawnUI(resName));
  }
  void DestroyUI(GUIViewBase* item);

  // Objects waiting in a pool (0 for an unknown pool).
  std::size_t PoolCount(const std::string& resName) const;
  std::size_t UIPoolCount(const std::string& resName) const;
  // Objects made so far, pooled or in use.
  std::size_t createdCount() const { return ownedItems_.size() + ownedUI_.size(); }

  Contexts* contexts = nullptr;
  GameConfig* config = nullptr;
  engine::OrderedMap<std::string, std::vector<BaseItem*>> pools;
  engine::OrderedMap<std::string, std::vector<GUIViewBase*>> uiPools;

 private:
  static void AddItemClass(std::string name, std::type_index type, ItemFactory factory);
  static void AddUIClass(std::string name, std::type_index type, UIFactory factory);

  std::vector<std::unique_ptr<BaseItem>> ownedItems_;
  std::vector<std::unique_ptr<GUIViewBase>> ownedUI_;
};
