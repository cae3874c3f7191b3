#include "game/config/game_config.h"

bool GameConfig::IsMobile = false;

GameConfig::GameConfig() : NameID("com.tankarena.game") {}
