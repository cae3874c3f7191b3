/*
 * Writes four JSON tables into a temporary folder, one taken from the input and three as shipped,
 * and runs LoadDataTables over that folder. The folder and the shipped texts are prepared once, on
 * the first call, and kept for the life of the process. The files are rewritten for each non-empty
 * input, so a table replaced by one input is back to its shipped text when the next input picks
 * another.
 */
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/config/data_table_loader.h"
#include "game/config/game_config.h"
#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 4> kTables = {"tank1", "bullet1", "shop", "task"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct TableFolder {
  fs::path root;
  std::array<std::string, 4> shipped;
  TableFolder() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // The process id keeps parallel runs from writing into each other's files.
    root = fs::temp_directory_path() / ("tankarena-fuzz-tables-" + std::to_string(getpid()));
    fs::create_directories(root / "Data");
    for (std::size_t i = 0; i < kTables.size(); ++i) {
      shipped[i] = ReadFile(fs::path(FuzzAssetRoot()) / "Data" / (std::string(kTables[i]) + ".json"));
    }
  }
};

}  // namespace

// The four data tables as start-up loads them; the first byte picks the table that the rest
// replaces. A broken table may stop start-up with engine::Error, never with anything else.
int FuzzTables(const std::uint8_t* data, std::size_t size) {
  static TableFolder folder;
  // An empty input has no first byte to pick a table with.
  if (size == 0) return 0;
  // The remainder lets any byte value pick a table: 6 % 4 is 2, so the bytes after it become
  // shop.json.
  const std::size_t which = data[0] % kTables.size();
  for (std::size_t i = 0; i < kTables.size(); ++i) {
    const fs::path file = folder.root / "Data" / (std::string(kTables[i]) + ".json");
    if (i == which) {
      WriteFile(file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } else {
      WriteFile(file, folder.shipped[i]);
    }
  }
  engine::Resources resources(folder.root);
  GameConfig config;
  std::vector<int> taskPool;
  std::vector<int> achievementPool;
  try {
    LoadDataTables(config, resources, taskPool, achievementPool);
  } catch (const engine::Error&) {
  }
  return 0;
}
