/*
 * Hands out logic and screen objects by class name and takes them back for reuse. Two process-wide
 * tables map names to factories and types back to names: spawning goes from name to pool or
 * factory, returning goes from the object's type to its name and pool. Both kinds share the same
 * two templates. A spawn that finds no waiting object needs its class registered beforehand.
 */
#include "game/presentation/pool_service.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/error.h"

namespace {

template <typename Factory>
struct ClassTable {
  engine::OrderedMap<std::string, std::pair<std::type_index, Factory>> byName;
  std::unordered_map<std::type_index, std::string> byType;

  void Add(std::string name, std::type_index type, Factory factory, const char* what) {
    // A known name with the same type returns early and keeps the first factory; with another type
    // it throws before either map changes.
    if (const auto* known = byName.TryGet(name)) {
      if (known->first == type) return;
      throw engine::Error("PoolService: the " + std::string(what) + " class name '" + name +
                          "' is already taken by another class");
    }
    // The name is copied here before the next line moves it away. emplace leaves an existing entry
    // alone, so a class keeps the first name it got.
    byType.emplace(type, name);
    byName.Insert(std::move(name), {type, std::move(factory)});
  }
  std::string NameOf(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? std::string() : it->second;
  }
  void Clear() {
    byName.Clear();
    byType.clear();
  }
};

ClassTable<PoolService::ItemFactory>& ItemClasses() {
  // A function-local static is built on first use, so registration works even during static
  // initialisation of other files.
  static ClassTable<PoolService::ItemFactory> table;
  return table;
}

ClassTable<PoolService::UIFactory>& UIClasses() {
  static ClassTable<PoolService::UIFactory> table;
  return table;
}

template <typename T, typename Table, typename Owned>
T* SpawnFrom(engine::OrderedMap<std::string, std::vector<T*>>& pools, Table& table, Owned& owned,
             const std::string& resName, const char* what) {
  // Takes a waiting object if there is one, else makes one through the registered factory.
  std::vector<T*>* pool = pools.TryGet(resName);
  if (pool == nullptr) {
    pools.Insert(resName, {});
    // Looked up again because Insert's result is not used; pool must point at the stored vector.
    pool = pools.TryGet(resName);
  }
  if (!pool->empty()) {
    // Taken from the front while returns go to the back, so the object that has waited longest is
    // reused first.
    T* item = pool->front();
    pool->erase(pool->begin());
    return item;
  }
  const auto* entry = table.byName.TryGet(resName);
  if (entry == nullptr) {
    throw engine::Error("PoolService: no " + std::string(what) + " class named '" + resName + "'",
                        "register it with PoolService::Register" +
                            std::string(what[0] == 's' ? "UIClass" : "Class") + " at start-up");
  }
  // The service keeps ownership and callers get a raw pointer. Growth of the vector moves only the
  // unique_ptrs, so pointers handed out earlier stay valid.
  owned.push_back(entry->second());
  return owned.back().get();
}

template <typename T>
void ReturnTo(engine::OrderedMap<std::string, std::vector<T*>>& pools, T* item,
              const std::string& name) {
  std::vector<T*>* pool = pools.TryGet(name);
  if (pool == nullptr) {
    pools.Insert(name, {});
    pool = pools.TryGet(name);
  }
  // A linear search, so its cost grows with the number of objects waiting in this pool.
  if (std::find(pool->begin(), pool->end(), item) != pool->end()) return;
  pool->push_back(item);
}

}  // namespace

PoolService::PoolService(Contexts* contexts_, GameConfig* config_)
    : contexts(contexts_), config(config_) {}

PoolService::~PoolService() = default;

void PoolService::AddItemClass(std::string name, std::type_index type, ItemFactory factory) {
  ItemClasses().Add(std::move(name), type, std::move(factory), "logic");
}

void PoolService::AddUIClass(std::string name, std::type_index type, UIFactory factory) {
  UIClasses().Add(std::move(name), type, std::move(factory), "screen");
}

bool PoolService::IsClassRegistered(std::string_view name) {
  return ItemClasses().byName.Contains(std::string(name));
}

bool PoolService::IsUIClassRegistered(std::string_view name) {
  return UIClasses().byName.Contains(std::string(name));
}

std::string PoolService::ClassNameOf(const BaseItem& item) {
  // typeid on a polymorphic reference gives the dynamic type, so an object held as BaseItem is
  // found under its concrete class.
  return ItemClasses().NameOf(std::type_index(typeid(item)));
}

std::string PoolService::UIClassNameOf(const GUIViewBase& item) {
  return UIClasses().NameOf(std::type_index(typeid(item)));
}

void PoolService::ClearRegistry() {
  ItemClasses().Clear();
  UIClasses().Clear();
}

BaseItem* PoolService::Spawn(const std::string& resName) {
  return SpawnFrom(pools, ItemClasses(), ownedItems_, resName, "logic");
}

void PoolService::Destroy(BaseItem* item) {
  if (item == nullptr) return;
  // The pool is chosen by the object's class, not by the name passed to Spawn. An empty name means
  // the class is not registered, and throwing keeps the object out of a nameless pool.
  std::string name = ClassNameOf(*item);
  if (name.empty()) {
    throw engine::Error(std::string("PoolService: cannot pool an object of unregistered class ") +
                        typeid(*item).name());
  }
  ReturnTo(pools, item, name);
}

GUIViewBase* PoolService::SpawnUI(const std::string& resName) {
  return SpawnFrom(uiPools, UIClasses(), ownedUI_, resName, "screen");
}

void PoolService::DestroyUI(GUIViewBase* item) {
  if (item == nullptr) return;
  std::string name = UIClassNameOf(*item);
  if (name.empty()) {
    throw engine::Error(std::string("PoolService: cannot pool a screen of unregistered class ") +
                        typeid(*item).name());
  }
  ReturnTo(uiPools, item, name);
}

std::size_t PoolService::PoolCount(const std::string& resName) const {
  const auto* pool = pools.TryGet(resName);
  return pool == nullptr ? 0 : pool->size();
}

std::size_t PoolService::UIPoolCount(const std::string& resName) const {
  const auto* pool = uiPools.TryGet(resName);
  return pool == nullptr ? 0 : pool->size();
}
