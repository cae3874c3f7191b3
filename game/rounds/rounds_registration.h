#pragma once

// Registers the arena logic classes by the names the round start attaches them by
// ("ClassicMapLogic", "ChaoMapLogic"). Safe to call more than once.
void RegisterRoundBehaviours();
