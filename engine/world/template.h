#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/vector2.h"

namespace engine {

class Resources;
class SceneManager;
class SceneObject;

// What Instantiate does with the behaviour classes a template names.
enum class TemplateBehaviours {
  Attach,  // attach each through the BehaviourRegistry; an unknown name is an error
  Skip,    // attach none (tools that bring their own logic, such as the sandbox)
};

struct InstantiateOptions {
  TemplateBehaviours behaviours = TemplateBehaviours::Attach;
};

// A parsed template (a prefab): a tree of objects with their components and behaviours. Parsed
// once from JSON (format in engine/world/README.md); every Instantiate builds a fresh copy
// without reading JSON again, except the behaviours' fields.
class Template {
 public:
  // Raises engine::Error naming `source` and the place of the fault. Skeletons given by
  // resource path are loaded through `resources` (null: Resources::Shared()).
  static std::shared_ptr<const Template> FromJson(const nlohmann::ordered_json& json,
                                                  std::string source,
                                                  Resources* resources = nullptr);

  const std::string& source() const { return source_; }
  const std::string& rootName() const;

  // Builds an instance as the last child of `parent` (null: a root of the active scene). The
  // instance keeps the template's local transform; it becomes active (when the template's root
  // is) only after every part is attached and every behaviour configured. Raises
  // engine::Error for a behaviour class the registry does not know, naming the template.
  SceneObject* Instantiate(SceneManager& scenes, SceneObject* parent,
                           const InstantiateOptions& options = {}) const;

  struct Node;
  ~Template();
  Template();

 private:
  std::string source_;
  std::unique_ptr<Node> root_;
};

// Templates by resource path ("Prefabs/Map", "Prefabs/Boxes/box_2"), loaded once through the
// resource loader and kept for the library's life.
class TemplateLibrary {
 public:
  TemplateLibrary(Resources& resources, SceneManager& scenes);

  // The cached template, else loaded and cached. Raises engine::Error when there is no such
  // resource or it is not a valid template.
  std::shared_ptr<const Template> Load(std::string_view path);
  bool IsLoaded(std::string_view path) const;
  SceneObject* Instantiate(std::string_view path, SceneObject* parent,
                           const InstantiateOptions& options = {});
  std::size_t size() const { return cache_.size(); }

 private:
  Resources& resources_;
  SceneManager& scenes_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> cache_;
};

}  // namespace engine
