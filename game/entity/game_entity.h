#pragma once

#include <vector>

#include "engine/ecs/entity.h"
#include "game/entity/game_components.h"
#include "game/entity/game_components_lookup.h"

// An entity of the game context, with typed accessors for each of its 75 components, generated
// from game_components.def. Shown on Position; every data component has the same five:
//   position()                 the component, null when absent
//   hasPosition()              whether it is set
//   AddPosition(value)         a pooled instance, filled from the arguments (one per field, in
//                              declared order; vectors as one engine::Vector2), added; error if
//                              present
//   ReplacePosition(value)     the same, replaced (adds when absent); always signals a
//                              replacement, also with equal values
//   RemovePosition()           error if absent
// Flags (HurtWeapon, MainEntity, PlayerVehicle, TrailType, Vehicle): isX() / setIsX(bool).
// Writing the current value does nothing; false removes; true adds the pooled instance if the
// pool has one, else the flag's single shared instance.
// Listener components: the five accessors on the list, plus AddXListener(listener) and
// RemoveXListener(listener, removeComponentWhenEmpty).
class GameEntity : public engine::ecs::Entity {
 public:
// The readers are inline: systems call them for every member of a group each frame.
#define GAME_DATA(Name, getter, ...)                              \
  Name##Component* getter() const {                               \
    return Get<Name##Component>(GameComponentsLookup::Name);      \
  }                                                               \
  bool has##Name() const { return HasComponent(GameComponentsLookup::Name); } \
  void Add##Name(TA_EACH_COMMA(TA_FIELD_PARAM, __VA_ARGS__));     \
  void Replace##Name(TA_EACH_COMMA(TA_FIELD_PARAM, __VA_ARGS__)); \
  void Remove##Name();
#define GAME_FLAG(Name, getter)                                           \
  bool is##Name() const { return HasComponent(GameComponentsLookup::Name); } \
  void setIs##Name(bool value); \
  static Name##Component* shared##Name##Component();
#define GAME_LISTENER(Name, getter, Interface)              \
  Name##Component* getter() const {                         \
    return Get<Name##Component>(GameComponentsLookup::Name); \
  }                                                         \
  bool has##Name() const { return HasComponent(GameComponentsLookup::Name); } \
  void Add##Name(const std::vector<Interface*>& value);     \
  void Replace##Name(const std::vector<Interface*>& value); \
  void Remove##Name();                                      \
  void Add##Name(Interface* listener);                      \
  void Remove##Name(Interface* listener, bool removeComponentWhenEmpty);
#include "game/entity/game_components.def"
};
