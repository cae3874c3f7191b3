#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/ecs/component.h"
#include "game/entity/entity_types.h"

// The "Meta" context's one component: the service container, published once at start-up.
struct ServicesComponent : engine::ecs::IComponent {
  Services* instance = nullptr;  // not owned; the root controller owns the container
};

struct MetaComponentsLookup {
  enum : int {
    Services = 0,
    TotalComponents = 1,
  };
  static const std::vector<std::string>& componentNames();
  static const std::vector<std::type_index>& componentTypes();
};
