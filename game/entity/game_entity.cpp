/*
 * Generates the out-of-line GameEntity accessors by including game_components.def after the three
 * row macros are defined. Data rows take an instance from CreateComponent, write every field and
 * only then pass it to AddComponent or ReplaceComponent, because a reused instance may still hold
 * old values. For a field pair (float, value) the parameter is `float const& value_` and the body
 * runs `c->value = value_;`, the underscore keeping the two names apart. Flags and listener lists
 * have their own bodies, since a flag has no fields to fill and a list can be edited in place.
 */
#include "game/entity/game_entity.h"

#include <algorithm>

#include "game/entity/game_components_lookup.h"

// Accessor bodies for every row of game_components.def.

#define GAME_DATA(Name, getter, ...)                                           \
  void GameEntity::Add##Name(TA_EACH_COMMA(TA_FIELD_PARAM, __VA_ARGS__)) {     \
    auto* c = CreateComponent<Name##Component>(GameComponentsLookup::Name);    \
    TA_EACH(TA_FIELD_ASSIGN, __VA_ARGS__)                                      \
    AddComponent(GameComponentsLookup::Name, c);                               \
  }                                                                            \
  void GameEntity::Replace##Name(TA_EACH_COMMA(TA_FIELD_PARAM, __VA_ARGS__)) { \
    auto* c = CreateComponent<Name##Component>(GameComponentsLookup::Name);    \
    TA_EACH(TA_FIELD_ASSIGN, __VA_ARGS__)                                      \
    ReplaceComponent(GameComponentsLookup::Name, c);                           \
  }                                                                            \
  void GameEntity::Remove##Name() {                                            \
    RemoveComponent(GameComponentsLookup::Name);                               \
  }

// The early return makes repeated writes harmless: setting true twice adds once, and setting false
// on an absent flag does not reach RemoveComponent, which raises an error for an absent component.
// When adding, a pool count of 1 or more means CreateComponent reuses an instance; at 0 the
// function-local static is added instead, so no new instance is made. Several entities can
// therefore hold the same shared object at once. That works because flag records have no fields of
// their own; per-entity data put in one would be seen by all its holders.
#define GAME_FLAG(Name, getter)                                        \
  Name##Component* GameEntity::shared##Name##Component() {             \
    static Name##Component shared;                                     \
    return &shared;                                                    \
  }                                                                    \
  void GameEntity::setIs##Name(bool value) {                           \
    if (value == is##Name()) return;                                   \
    constexpr int index = GameComponentsLookup::Name;                  \
    if (!value) {                                                      \
      RemoveComponent(index);                                          \
      return;                                                          \
    }                                                                  \
    Name##Component* c = context().componentPoolCount(index) > 0       \
                             ? CreateComponent<Name##Component>(index) \
                             : shared##Name##Component();              \
    AddComponent(index, c);                                            \
  }

// Adding a listener does not look for duplicates, so one registered twice is called twice per
// delivery, and removing it erases only the first match: {A, B, A} without A becomes {B, A}. The
// clear() before the first push_back drops entries a reused instance may carry. Removing an
// unknown listener still signals a replacement if the component stays. With
// removeComponentWhenEmpty, an emptied list takes the component off and GameEventSystem's Filter
// then skips the entity. The pointers are not owned and get dereferenced on delivery, so listeners
// must be non-null and unregister before they are destroyed.
#define GAME_LISTENER(Name, getter, Interface)                                            \
  void GameEntity::Add##Name(const std::vector<Interface*>& value) {                      \
    auto* c = CreateComponent<Name##Component>(GameComponentsLookup::Name);               \
    c->value = value;                                                                     \
    AddComponent(GameComponentsLookup::Name, c);                                          \
  }                                                                                       \
  void GameEntity::Replace##Name(const std::vector<Interface*>& value) {                  \
    auto* c = CreateComponent<Name##Component>(GameComponentsLookup::Name);               \
    c->value = value;                                                                     \
    ReplaceComponent(GameComponentsLookup::Name, c);                                      \
  }                                                                                       \
  void GameEntity::Remove##Name() {                                                       \
    RemoveComponent(GameComponentsLookup::Name);                                          \
  }                                                                                       \
  void GameEntity::Add##Name(Interface* listener) {                                       \
    /* Edits the list in place and re-sets the same instance: a replacement is signalled, \
       and nothing is allocated once the pooled list has capacity. */                     \
    constexpr int index = GameComponentsLookup::Name;                                     \
    if (Name##Component* c = getter()) {                                                  \
      c->value.push_back(listener);                                                       \
      ReplaceComponent(index, c);                                                         \
      return;                                                                             \
    }                                                                                     \
    auto* c = CreateComponent<Name##Component>(index);                                    \
    c->value.clear();                                                                     \
    c->value.push_back(listener);                                                         \
    AddComponent(index, c);                                                               \
  }                                                                                       \
  void GameEntity::Remove##Name(Interface* listener, bool removeComponentWhenEmpty) {     \
    Name##Component* c = getter();                                                        \
    if (c == nullptr) return;                                                             \
    auto it = std::find(c->value.begin(), c->value.end(), listener);                      \
    if (it != c->value.end()) c->value.erase(it);                                         \
    if (removeComponentWhenEmpty && c->value.empty()) {                                   \
      Remove##Name();                                                                     \
    } else {                                                                              \
      ReplaceComponent(GameComponentsLookup::Name, c);                                    \
    }                                                                                     \
  }

#include "game/entity/game_components.def"
