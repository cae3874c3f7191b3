#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

// The settings file as the player's disk holds it: load (setting damage aside), change, save,
// and read the result back, which must then load cleanly.
int FuzzPreferences(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("tankarena-fuzz-prefs-" + std::to_string(getpid()));
    fs::create_directories(p);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return p;
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  const fs::path file = folder / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Preferences prefs(file);
  prefs.Load();
  prefs.SetInt("fuzz", 1);
  if (prefs.Save()) {
    engine::Preferences reread(file);
    if (!reread.Load() || reread.GetInt("fuzz") != 1) std::abort();
  }
  return 0;
}
