/*
 * Builds the name and type tables by including game_components.def once for each, so entry i of
 * both belongs to the enum constant with value i. Every row macro must yield exactly one entry, or
 * the later entries shift against the enum.
 */
#include "game/entity/game_components_lookup.h"

#include "game/entity/game_components.h"

const std::vector<std::string>& GameComponentsLookup::componentNames() {
  static const std::vector<std::string> names = {
#define GAME_DATA(Name, getter, ...) #Name,
#define GAME_FLAG(Name, getter) #Name,
#define GAME_LISTENER(Name, getter, Interface) #Name,
#include "game/entity/game_components.def"
  };
  return names;
}

const std::vector<std::type_index>& GameComponentsLookup::componentTypes() {
  static const std::vector<std::type_index> types = {
#define GAME_DATA(Name, getter, ...) std::type_index(typeid(Name##Component)),
#define GAME_FLAG(Name, getter) std::type_index(typeid(Name##Component)),
#define GAME_LISTENER(Name, getter, Interface) std::type_index(typeid(Name##Component)),
#include "game/entity/game_components.def"
  };
  return types;
}
