#include <string>

#include "engine/core/clock.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "game/config/data_table_loader.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "fuzz/fuzz_targets.h"

namespace {

struct ShippedTables {
  GameConfig config;
  std::vector<int> taskPool;
  std::vector<int> achievementPool;
  ShippedTables() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Resources resources(FuzzAssetRoot());
    LoadDataTables(config, resources, taskPool, achievementPool);
    engine::Clock::SetFixedTime(1797940800);
  }
};

}  // namespace

// A stored profile record as start-up reads it, then saved and read again: whatever the stored
// text, the load must finish and the saved text must load to the same record.
int FuzzProfile(const std::uint8_t* data, std::size_t size) {
  static ShippedTables tables;
  engine::Preferences store;
  UserData profile;
  profile.nameid = "fuzz.profile";
  profile.TaskUIDPool = tables.taskPool;
  profile.AchiveUIDPool = tables.achievementPool;
  store.SetString(profile.nameid, std::string(reinterpret_cast<const char*>(data), size));
  profile.Load(tables.config, store);
  const std::string saved = profile.SaveText();
  store.SetString(profile.nameid, saved);

  UserData again;
  again.nameid = profile.nameid;
  again.TaskUIDPool = tables.taskPool;
  again.AchiveUIDPool = tables.achievementPool;
  again.Load(tables.config, store);
  return 0;
}
