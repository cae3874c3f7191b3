#pragma once

#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/ecs/component.h"
#include "game/entity/component_macros.h"
#include "game/entity/entity_enums.h"
#include "game/entity/entity_types.h"
#include "game/entity/game_listeners.h"

// The game context's component records, one struct per row of game_components.def, named
// <Name>Component. Plain data: public fields, no behaviour. The context pools and reuses the
// instances, so the accessors fill every field on Add and Replace.

#define GAME_DATA(Name, getter, ...)                 \
  struct Name##Component : engine::ecs::IComponent { \
    TA_EACH(TA_FIELD_MEMBER, __VA_ARGS__)            \
  };
#define GAME_FLAG(Name, getter) \
  struct Name##Component : engine::ecs::IComponent {};
#define GAME_LISTENER(Name, getter, Interface)       \
  struct Name##Component : engine::ecs::IComponent { \
    std::vector<Interface*> value;                   \
  };
#include "game/entity/game_components.def"
