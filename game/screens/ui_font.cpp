/*
 * Resolves a UI font name to a file through the JSON map in the Fonts folder. Each failure logs a
 * warning and returns the fallback path, which is not itself checked for existence.
 */
#include "game/screens/ui_font.h"

#include <string>
#include <system_error>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

std::filesystem::path UIFontFile(engine::Resources& resources, std::string_view name) {
  const std::filesystem::path folder = resources.root() / "Fonts";
  const std::filesystem::path fallback = folder / "DejaVuSans-Bold.ttf";
  std::shared_ptr<const nlohmann::ordered_json> map;
  try {
    map = resources.LoadJson("Fonts/fonts");
  } catch (const engine::Error& e) {
    engine::Log::Warning(std::string("UI fonts: ") + e.what() + "; using DejaVu Sans Bold");
    return fallback;
  }
  const std::string key(name);
  // The order of the tests matters: indexing a const JSON object with a missing key is undefined,
  // so contains() comes first.
  if (!map || !map->is_object() || !map->contains(key) || !(*map)[key].is_string()) {
    engine::Log::Warning("UI fonts: no font file for '" + key + "'; using DejaVu Sans Bold");
    return fallback;
  }
  const std::string file = (*map)[key].get<std::string>();
  const std::filesystem::path path = folder / file;
  // With an error code, is_regular_file returns false on a file system error and does not throw.
  std::error_code ec;
  // Only a plain file name inside the Fonts folder is taken.
  if (file.find('/') != std::string::npos || file.find("..") != std::string::npos ||
      !std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Warning("UI fonts: '" + file + "' for '" + key +
                         "' is not a font file of the Fonts folder; using DejaVu Sans Bold");
    return fallback;
  }
  return path;
}
