#pragma once

#include <string>
#include <typeindex>
#include <vector>

namespace engine::ecs {

// What a context knows about its components: its own name (used in every error text) and, per
// component index, the component's name (matcher and error texts) and its record type.
// Both tables may be empty; texts then fall back to "#<index>".
struct ContextInfo {
  std::string name;
  std::vector<std::string> componentNames;
  std::vector<std::type_index> componentTypes;

  // The name of component `index`, or "#<index>" when the table has none.
  std::string ComponentName(int index) const {
    if (index >= 0 && index < static_cast<int>(componentNames.size())) {
      return componentNames[static_cast<std::size_t>(index)];
    }
    return "#" + std::to_string(index);
  }
};

}  // namespace engine::ecs
