#include "profile_command.h"

#include <iostream>

#include "engine/core/error.h"
#include "engine/core/preferences.h"
#include "game/config/data_table_loader.h"
#include "game/config/game_config.h"
#include "game/profile/profile_commands.h"
#include "game/profile/user_data.h"

namespace {

// The part of start-up that the profile depends on: the tables and the task uid pools.
bool LoadTables(engine::Resources& resources, bool debug, GameConfig& config) {
  config.IsDebugMode = debug;
  UserData& profile = UserData::GetInstance();
  try {
    LoadDataTables(config, resources, profile.TaskUIDPool, profile.AchiveUIDPool);
  } catch (const engine::Error& e) {
    std::cerr << "tankarena: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunDumpProfile(engine::Resources& resources, engine::Preferences& store, bool debug) {
  GameConfig config;
  if (!LoadTables(resources, debug, config)) return 1;
  std::cout << DumpProfile(config, store) << "\n";
  return 0;
}

int RunSaveProfile(engine::Resources& resources, engine::Preferences& store, bool debug) {
  GameConfig config;
  if (!LoadTables(resources, debug, config)) return 1;
  if (!SaveProfile(config, store)) {
    std::cerr << "tankarena: the profile could not be written to " << store.file().string() << "\n";
    return 1;
  }
  std::cout << "Profile saved to " << store.file().string() << "\n";
  return 0;
}
