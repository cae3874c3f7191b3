/*
 * Keeps the process-wide list of loaded packages, turns JSON into packages, and resolves names and
 * URLs to items and new elements. Adding a package checks its JSON, gathers components and
 * pictures into one item list, registers it and then builds each component once, undoing the
 * registration if a build throws. Lookups walk the lists in order and return pointers owned by the
 * registry or the package, so they hold only until that package is removed or replaced.
 */
#include "engine/ui/ui_package.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {

// Holding packages by unique_ptr keeps their addresses fixed while the vector grows; the
// references AddPackage returns and each item's package pointer depend on that.
std::vector<std::unique_ptr<UIPackage>>& Registry() {
  static std::vector<std::unique_ptr<UIPackage>> packages;
  return packages;
}

[[noreturn]] void FailPackage(const std::string& name, const std::string& what) {
  throw Error("UI package '" + name + "': " + what, "fix the package file UI/" + name);
}

}  // namespace

UIPackage::UIPackage(std::string name, std::string id, nlohmann::ordered_json components)
    : name_(std::move(name)), id_(std::move(id)), components_(std::move(components)) {}

UIPackage& UIPackage::AddPackage(Resources& resources, const std::string& name) {
  // A package registered under this name is returned before the resource is read; replacing it
  // takes the JSON overload.
  if (UIPackage* loaded = GetByName(name)) return *loaded;
  std::shared_ptr<const nlohmann::ordered_json> json;
  try {
    json = resources.LoadJson("UI/" + name);
  } catch (const Error& e) {
    FailPackage(name, e.what());
  }
  if (!json) FailPackage(name, "not found (looked for the resource UI/" + name + ")");
  // The loaded JSON is shared and const, so a missing name is filled in on a copy.
  nlohmann::ordered_json copy = *json;
  if (!copy.is_object()) FailPackage(name, "the file must hold a JSON object");
  if (!copy.contains("name")) copy["name"] = name;
  return AddPackage(copy, name);
}

UIPackage& UIPackage::AddPackage(const nlohmann::ordered_json& json, const std::string& source) {
  if (!json.is_object()) FailPackage(source, "the package must be a JSON object");
  // A missing key gives the fallback, while a key of the wrong type is an error.
  auto text = [&](const char* key, const std::string& fallback) {
    auto it = json.find(key);
    if (it == json.end()) return fallback;
    if (!it->is_string()) FailPackage(source, std::string("'") + key + "' must be a string");
    return it->get<std::string>();
  };
  const std::string name = text("name", source);
  const std::string id = text("id", name);
  auto comps = json.find("components");
  if (comps == json.end() || !comps->is_object()) {
    FailPackage(name, "'components' must be an object of named component definitions");
  }
  auto pkg = std::make_unique<UIPackage>(name, id, *comps);
  for (auto it = comps->begin(); it != comps->end(); ++it) {
    auto item = std::make_unique<UIPackageItem>();
    item->name = it.key();
    item->kind = UIPackageItemKind::Component;
    // A definition that is not an object still gets an item here, just without an id; the build
    // below decides what becomes of it.
    if (it->is_object()) {
      if (auto i = it->find("id"); i != it->end()) {
        if (!i->is_string())
          FailPackage(name, "components." + it.key() + ": 'id' must be a string");
        item->id = i->get<std::string>();
      }
    }
    item->package = pkg.get();
    pkg->items_.push_back(std::move(item));
  }
  if (auto items = json.find("items"); items != json.end()) {
    if (!items->is_object()) FailPackage(name, "'items' must be an object of named items");
    for (auto it = items->begin(); it != items->end(); ++it) {
      const std::string place = "items." + it.key();
      if (!it->is_object()) FailPackage(name, place + ": an item must be an object");
      auto picture = it->find("picture");
      if (picture == it->end() || !picture->is_string() || picture->get<std::string>().empty()) {
        FailPackage(name, place + ": 'picture' must name a picture resource");
      }
      // Components are already in the list, so this also catches a picture that takes a
      // component's name.
      if (pkg->GetItem(it.key())) FailPackage(name, place + ": the name is used twice");
      auto item = std::make_unique<UIPackageItem>();
      item->name = it.key();
      item->picture = picture->get<std::string>();
      if (auto i = it->find("id"); i != it->end()) {
        if (!i->is_string()) FailPackage(name, place + ": 'id' must be a string");
        item->id = i->get<std::string>();
      }
      item->package = pkg.get();
      pkg->items_.push_back(std::move(item));
    }
  }
  for (const auto& item : pkg->items_) {
    if (item->id.empty()) continue;
    // The count includes the item itself, so a unique id gives 1. Items without an id were skipped
    // and may be many.
    const auto same = std::count_if(pkg->items_.begin(), pkg->items_.end(),
                                    [&](const auto& o) { return o->id == item->id; });
    if (same > 1) FailPackage(name, "item id '" + item->id + "' is used twice");
  }

  // Register, then build every definition once so that broken content fails here and not
  // when a screen first opens. A failure unregisters the package again.
  // A package of the same name is replaced only when the new one builds.
  auto& registry = Registry();
  std::unique_ptr<UIPackage> previous;
  for (auto& p : registry) {
    if (p->name() == name) previous = std::move(p);
  }
  // Moving the old package out left a null entry, which must go before any lookup walks the
  // registry and dereferences it.
  std::erase(registry, nullptr);
  registry.push_back(std::move(pkg));
  UIPackage& added = *registry.back();
  try {
    // The package is registered by now, so a URL lookup made during the build can find it.
    UIBuilder builder(added);
    for (const std::string& c : added.componentNames()) builder.BuildComponent(c);
  } catch (...) {
    RemovePackage(name);
    // The old package returns at the end of the registry, so id URLs then try it last.
    if (previous) registry.push_back(std::move(previous));
    throw;
  }
  return added;
}

void UIPackage::RemovePackage(std::string_view name) {
  auto& registry = Registry();
  // This destroys the package with its items, so pointers to either end here. An unknown name
  // changes nothing.
  std::erase_if(registry, [name](const auto& p) { return p->name() == name; });
}

void UIPackage::RemoveAllPackages() {
  Registry().clear();
}

UIPackage* UIPackage::GetByName(std::string_view name) {
  for (auto& p : Registry()) {
    if (p->name() == name) return p.get();
  }
  return nullptr;
}

// If packages share an id, the one registered earliest is returned.
UIPackage* UIPackage::GetById(std::string_view id) {
  for (auto& p : Registry()) {
    if (p->id() == id) return p.get();
  }
  return nullptr;
}

const UIPackageItem* UIPackage::GetItem(std::string_view name) const {
  for (const auto& item : items_) {
    if (item->name == name) return item.get();
  }
  return nullptr;
}

const UIPackageItem* UIPackage::GetItemById(std::string_view id) const {
  for (const auto& item : items_) {
    // Items without an id are passed over, so an empty id matches nothing.
    if (!item->id.empty() && item->id == id) return item.get();
  }
  return nullptr;
}

const UIPackageItem* UIPackage::GetItemByURL(std::string_view url) {
  constexpr std::string_view kScheme = "ui://";
  // substr stops at the end of the text, so a URL shorter than the scheme simply fails the
  // comparison.
  if (url.substr(0, kScheme.size()) != kScheme) return nullptr;
  url.remove_prefix(kScheme.size());
  if (const std::size_t slash = url.find('/'); slash != std::string_view::npos) {
    const UIPackage* pkg = GetByName(url.substr(0, slash));
    return pkg ? pkg->GetItem(url.substr(slash + 1)) : nullptr;
  }
  // "<package id><item id>": the package whose id starts the text.
  for (const auto& p : Registry()) {
    const std::string& id = p->id();
    if (!id.empty() && url.size() > id.size() && url.substr(0, id.size()) == id) {
      if (const UIPackageItem* item = p->GetItemById(url.substr(id.size()))) return item;
    }
  }
  return nullptr;
}

std::shared_ptr<UIComponent> UIPackage::CreateObject(std::string_view component) const {
  // Only component definitions are searched, so the name of a picture item raises the error as
  // well.
  if (!components_.contains(component)) {
    throw Error("UI package '" + name_ + "' has no component '" + std::string(component) + "'");
  }
  UIBuilder builder(*this);
  return builder.BuildComponent(std::string(component));
}

std::shared_ptr<UIComponent> UIPackage::CreateObject(std::string_view package,
                                                     std::string_view component) {
  const UIPackage* pkg = GetByName(package);
  if (!pkg) throw Error("UI package '" + std::string(package) + "' is not loaded");
  return pkg->CreateObject(component);
}

std::shared_ptr<UIComponent> UIPackage::CreateComponentFromURL(std::string_view url) {
  const UIPackageItem* item = GetItemByURL(url);
  // A picture item counts as a miss here; CreateObjectFromURL accepts both kinds.
  if (!item || item->kind != UIPackageItemKind::Component) {
    Log::Warning("UI: '" + std::string(url) + "' names no component of a loaded package");
    return nullptr;
  }
  return item->package->CreateObject(item->name);
}

std::shared_ptr<UIElement> UIPackage::CreateObjectFromURL(std::string_view url) {
  const UIPackageItem* item = GetItemByURL(url);
  if (!item) {
    Log::Warning("UI: '" + std::string(url) + "' names no item of a loaded package");
    return nullptr;
  }
  // Null is returned only for an unresolved URL; an error raised while building the component
  // passes on to the caller.
  if (item->kind == UIPackageItemKind::Component) return item->package->CreateObject(item->name);
  auto image = std::make_shared<UIImage>();
  image->SetName(item->name);
  image->SetPicture(item->picture);
  return image;
}

// Ordered JSON keeps insertion order, so AddPackage builds the definitions in file order and stops
// at the first broken one.
std::vector<std::string> UIPackage::componentNames() const {
  std::vector<std::string> names;
  for (auto it = components_.begin(); it != components_.end(); ++it) names.push_back(it.key());
  return names;
}

}  // namespace engine
