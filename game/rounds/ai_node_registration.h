#pragma once

// Registers the opponent nodes with the object pool by the names the brain set-up spawns them by
// ("ClassicWaySearchAI", "ChaosWaySearchAI", "ClassicAttackAI"). Safe to call more than once.
void RegisterAINodes();
