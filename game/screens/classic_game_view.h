#pragma once

// ClassicGameView is declared with the HUD it shares its steps with.
#include "game/screens/round_hud.h"
