#pragma once

#include <vector>

#include "game/config/game_config.h"

namespace engine {
class Resources;
}

// Reads the four shipped data tables ("Data/tank1", "Data/bullet1", "Data/shop", "Data/task")
// into the maps of `config`, in that order, then appends the overall task-track rewards.
// Task and achievement uids are appended to the two pools in file order.
//
// The tables are trusted data: a missing resource, malformed JSON, a missing array or two rows
// with the same key in one map raise engine::Error naming the resource and the fault, and start-up
// stops.
void LoadDataTables(GameConfig& config, engine::Resources& resources, std::vector<int>& taskUidPool,
                    std::vector<int>& achiveUidPool);
