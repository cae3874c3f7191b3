/*
 * Runs the two one-shot profile commands: each loads the data tables into a local GameConfig, then
 * has the profile printed or saved through the given preferences store. A failure at either step
 * is reported on stderr and ends in 1, and the line on stdout is written only after success.
 */
#include "profile_command.h"

#include <exception>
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
  // Set before the load, because LoadDataTables is handed this same config.
  config.IsDebugMode = debug;
  UserData& profile = UserData::GetInstance();
  try {
    // The uid pools belong to the UserData singleton, so they outlive the command's local config.
    LoadDataTables(config, resources, profile.TaskUIDPool, profile.AchiveUIDPool);
  } catch (const std::exception& e) {
    std::cerr << "tankarena: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunDumpProfile(engine::Resources& resources, engine::Preferences& store, bool debug) {
  GameConfig config;
  if (!LoadTables(resources, debug, config)) return 1;
  try {
    std::cout << DumpProfile(config, store) << "\n";
  } catch (const std::exception& e) {
    // A table row that the profile needs and lacks, say: report it, write nothing.
    std::cerr << "tankarena: the profile could not be loaded: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int RunSaveProfile(engine::Resources& resources, engine::Preferences& store, bool debug) {
  GameConfig config;
  if (!LoadTables(resources, debug, config)) return 1;
  bool saved = false;
  try {
    saved = SaveProfile(config, store);
  } catch (const std::exception& e) {
    std::cerr << "tankarena: the profile could not be loaded: " << e.what() << "\n";
    return 1;
  }
  // An exception means the profile did not load; false means it loaded but was not written.
  if (!saved) {
    std::cerr << "tankarena: the profile could not be written to " << store.file().string() << "\n";
    return 1;
  }
  std::cout << "Profile saved to " << store.file().string() << "\n";
  return 0;
}
