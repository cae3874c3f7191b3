#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Resources;
class UIComponent;
class UIElement;
class UIPackage;

enum class UIPackageItemKind { Picture, Component };

// A named thing a package offers to URLs: a picture (by resource path) or a component.
struct UIPackageItem {
  std::string name;
  std::string id;
  UIPackageItemKind kind = UIPackageItemKind::Picture;
  std::string picture;  // resource path, for pictures
  const UIPackage* package = nullptr;
};

// A package of named component definitions and items, loaded from "UI/<name>" (the format is in
// engine/ui/README.md). Every definition is built once when the package is added, so broken
// content fails the load with a message naming the package and the place. Packages live in one
// process-wide registry until removed; URLs ("ui://caozuo/jn0005", "ui://48zcuii6qf0qwyf1")
// resolve through it.
class UIPackage {
 public:
  // Loads "UI/<name>" through `resources` (once; a second call returns the loaded package).
  // Raises engine::Error when it is missing or broken.
  static UIPackage& AddPackage(Resources& resources, const std::string& name);
  // Adds a package from its JSON text; `source` names it in errors.
  static UIPackage& AddPackage(const nlohmann::ordered_json& json, const std::string& source);
  static void RemovePackage(std::string_view name);
  static void RemoveAllPackages();
  static UIPackage* GetByName(std::string_view name);
  static UIPackage* GetById(std::string_view id);

  // A new component of package `package`; raises engine::Error when either is unknown.
  static std::shared_ptr<UIComponent> CreateObject(std::string_view package,
                                                   std::string_view component);
  // The component a "ui://" URL names, or null (with a log line) when it names none.
  static std::shared_ptr<UIComponent> CreateComponentFromURL(std::string_view url);
  // What a "ui://" URL names as a new element: a component for a component item, an image
  // (of size 0: size it yourself) for a picture item; null with a log line otherwise.
  static std::shared_ptr<UIElement> CreateObjectFromURL(std::string_view url);
  // The item a "ui://" URL names, or null.
  static const UIPackageItem* GetItemByURL(std::string_view url);

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  const UIPackageItem* GetItem(std::string_view name) const;
  const UIPackageItem* GetItemById(std::string_view id) const;
  // Raises engine::Error when the package has no such component.
  std::shared_ptr<UIComponent> CreateObject(std::string_view component) const;
  std::vector<std::string> componentNames() const;

  // Internal: packages are made by AddPackage.
  UIPackage(std::string name, std::string id, nlohmann::ordered_json components);

 private:
  friend class UIBuilder;

  std::string name_;
  std::string id_;
  nlohmann::ordered_json components_;
  std::vector<std::unique_ptr<UIPackageItem>> items_;
};

}  // namespace engine
