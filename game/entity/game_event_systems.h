/*
 * Turns each row of game_events.def into a GameEventSystem subclass whose Deliver makes a single
 * listener call. The base class filters entities and copies the data; a row supplies the
 * component, the interface, the method and its arguments. Those arguments expand inside Deliver,
 * where `c` is the copied source record, so they do not see changes an earlier listener made in
 * the same round.
 */
#pragma once

#include "engine/ecs/feature.h"
#include "game/entity/game_event_system.h"

// The twelve change-event systems (AngleEventSystem ... UpdateVehicleUIEventSystem), one per row
// of game_events.def.
#define GAME_EVENT(Source, Interface, Call, ...)                                                 \
  class Source##EventSystem final                                                                \
      : public GameEventSystem<Source##Component, Source##ListenerComponent, Interface> {        \
   public:                                                                                       \
    explicit Source##EventSystem(Contexts& contexts);                                            \
                                                                                                 \
   protected:                                                                                    \
    void Deliver(GameEntity& entity, Interface& listener, const Source##Component& c) override { \
      listener.Call(&entity, __VA_ARGS__);                                                       \
    }                                                                                            \
  };
#include "game/entity/game_events.def"

// All twelve, in table order; runs after the input and machine systems every frame.
class GameEventSystems : public engine::ecs::Feature {
 public:
  // The systems observe contexts.game, so a feature built on the shared contexts must be rebuilt
  // after ResetSharedInstance().
  explicit GameEventSystems(Contexts& contexts);
};
