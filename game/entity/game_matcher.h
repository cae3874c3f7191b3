#pragma once

#include <initializer_list>
#include <vector>

#include "engine/ecs/matcher.h"

// One cached all-of matcher per game component (GameMatcher::Position() is AllOf on index 49,
// named "AllOf(Position)"), built on first use. The combinators attach the game's component
// names so that texts read "AllOf(Position, Speed)".
class GameMatcher {
 public:
#define GAME_DATA(Name, getter, ...) static const engine::ecs::Matcher& Name();
#define GAME_FLAG(Name, getter) static const engine::ecs::Matcher& Name();
#define GAME_LISTENER(Name, getter, Interface) static const engine::ecs::Matcher& Name();
#include "game/entity/game_components.def"

  static engine::ecs::Matcher AllOf(std::vector<int> indices);
  static engine::ecs::Matcher AllOf(std::initializer_list<engine::ecs::Matcher> matchers);
  static engine::ecs::Matcher AnyOf(std::vector<int> indices);
  static engine::ecs::Matcher AnyOf(std::initializer_list<engine::ecs::Matcher> matchers);
};
