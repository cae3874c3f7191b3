/*
 * Ties each event row to its matcher and component indices, then adds the systems in row order. A
 * row for Angle uses GameMatcher::Angle() with the Angle and AngleListener indices, which must
 * match the class's template types.
 */
#include "game/entity/game_event_systems.h"

#include "game/entity/game_components_lookup.h"
#include "game/entity/game_matcher.h"

#define GAME_EVENT(Source, Interface, Call, ...)                                       \
  Source##EventSystem::Source##EventSystem(Contexts& contexts)                         \
      : GameEventSystem(contexts, GameMatcher::Source(), GameComponentsLookup::Source, \
                        GameComponentsLookup::Source##Listener) {}
#include "game/entity/game_events.def"

GameEventSystems::GameEventSystems(Contexts& contexts) {
#define GAME_EVENT(Source, Interface, Call, ...) Emplace<Source##EventSystem>(contexts);
#include "game/entity/game_events.def"
}
