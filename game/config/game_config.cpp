#include "game/config/game_config.h"

#include "engine/core/platform.h"

bool GameConfig::IsMobile = false;

// The profile's key in the preferences store is the application identifier.
GameConfig::GameConfig() : NameID(engine::Platform::AppIdentifier()) {}
