/*
 * Sizes the context from the generated table and supplies a factory that makes GameEntity objects,
 * which the static_cast in CreateEntity() relies on.
 */
#include "game/entity/game_context.h"

#include "game/entity/game_components_lookup.h"

GameContext::GameContext()
    : engine::ecs::Context(GameComponentsLookup::TotalComponents, 0,
                           engine::ecs::ContextInfo{"Game", GameComponentsLookup::componentNames(),
                                                    GameComponentsLookup::componentTypes()},
                           [] { return std::make_unique<GameEntity>(); }) {}
