#pragma once

#include <string>
#include <typeindex>
#include <vector>

// Component indices of the game context, generated from game_components.def: one constant per
// component (GameComponentsLookup::Position == 49), TotalComponents == 75, and the name and type
// tables in index order (names appear in matcher and error texts).
struct GameComponentsLookup {
  enum : int {
#define GAME_DATA(Name, getter, ...) Name,
#define GAME_FLAG(Name, getter) Name,
#define GAME_LISTENER(Name, getter, Interface) Name,
#include "game/entity/game_components.def"
    TotalComponents
  };

  static const std::vector<std::string>& componentNames();
  static const std::vector<std::type_index>& componentTypes();
};

static_assert(GameComponentsLookup::TotalComponents == 75, "the game has 75 components");
