/*
 * Builds the matchers that select game entities by component, each carrying the table of component
 * names. One macro body is stamped out for every entry of the component list, and each accessor
 * made this way keeps its matcher in a function-local static and returns a reference to it. The
 * combinators build a matcher anew on every call and return it by value.
 */
#include "game/entity/game_matcher.h"

#include "game/entity/game_components_lookup.h"

using engine::ecs::Matcher;

namespace {

const Matcher::Names* GameNames() {
  return &GameComponentsLookup::componentNames();
}

}  // namespace

#define TA_GAME_MATCHER(Name)                                                \
  const Matcher& GameMatcher::Name() {                                       \
    static const Matcher matcher =                                           \
        Matcher::AllOf({GameComponentsLookup::Name}).WithNames(GameNames()); \
    return matcher;                                                          \
  }
// All three kinds of list entry map to the same body, because a matcher needs only the component's
// index.
#define GAME_DATA(Name, getter, ...) TA_GAME_MATCHER(Name)
#define GAME_FLAG(Name, getter) TA_GAME_MATCHER(Name)
#define GAME_LISTENER(Name, getter, Interface) TA_GAME_MATCHER(Name)
#include "game/entity/game_components.def"
#undef TA_GAME_MATCHER

Matcher GameMatcher::AllOf(std::vector<int> indices) {
  return Matcher::AllOf(std::move(indices)).WithNames(GameNames());
}

Matcher GameMatcher::AllOf(std::initializer_list<Matcher> matchers) {
  return Matcher::AllOf(matchers).WithNames(GameNames());
}

Matcher GameMatcher::AnyOf(std::vector<int> indices) {
  return Matcher::AnyOf(std::move(indices)).WithNames(GameNames());
}

Matcher GameMatcher::AnyOf(std::initializer_list<Matcher> matchers) {
  return Matcher::AnyOf(matchers).WithNames(GameNames());
}
