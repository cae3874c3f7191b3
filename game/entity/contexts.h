#pragma once

#include "game/entity/game_context.h"
#include "game/entity/input_context.h"
#include "game/entity/meta_context.h"

// The three entity contexts of the game, created together on first access to sharedInstance()
// and kept for the whole run.
class Contexts {
 public:
  static Contexts& sharedInstance();

  // Test-only: throws the shared contexts away so that the next sharedInstance() starts from
  // empty contexts. Everything that points into the old contexts (entities, groups, systems)
  // must be gone or unused by then; collectors of the old contexts go inert.
  static void ResetSharedInstance();

  GameContext game;
  InputContext input;
  MetaContext meta;
};
