#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/ecs/context.h"
#include "engine/ecs/entity.h"

// The "Input" context has no components and holds no entities in play; it exists so that the
// set of contexts is complete.
struct InputComponentsLookup {
  enum : int { TotalComponents = 0 };
  static const std::vector<std::string>& componentNames() {
    static const std::vector<std::string> names;
    return names;
  }
  static const std::vector<std::type_index>& componentTypes() {
    static const std::vector<std::type_index> types;
    return types;
  }
};

class InputEntity : public engine::ecs::Entity {};

class InputContext : public engine::ecs::Context {
 public:
  InputContext()
      : engine::ecs::Context(InputComponentsLookup::TotalComponents, 0,
                             engine::ecs::ContextInfo{"Input", {}, {}},
                             [] { return std::make_unique<InputEntity>(); }) {}

  InputEntity* CreateEntity() { return static_cast<InputEntity*>(Context::CreateEntity()); }
};
