#pragma once

#include "game/shell/game_controler.h"

namespace engine {
class SceneManager;
}

// Registers the game's two scenes with `scenes`:
//   "Splash"  the ad manager (kept across loads) and the splash loader, which loads "Main"
//   "Main"    the UI root with the world layers and the screen manager, then the root controller
// `setup` goes to the root controller (its uiManager is filled in by the scene).
void RegisterGameScenes(engine::SceneManager& scenes, GameControler::Setup setup);
