/*
 * Maps resource paths to files under an asset root and caches what it reads, text and parsed JSON
 * in separate maps. Both loaders look in their cache, then go through ReadText, which resolves the
 * path and reads the file. Failures are not cached, so a later call tries the disk again. Callers
 * share ownership with the cache, which is how ReleaseUnused can tell what is still held.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/error.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

Resources*& InstalledShared() {
  static Resources* resources = nullptr;
  return resources;
}

// A resource path is relative, uses '/' and never climbs out of the asset folder.
bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // Only whole segments are compared: "a/../b" is refused at its second segment, while "a..b"
  // passes. The last segment puts start at size + 1, which ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace

std::optional<std::string> Resources::ReadText(std::string_view path, fs::path& file) const {
  const auto found = ResolveText(path);
  if (!found) return std::nullopt;
  // Set before the read, so the caller can name the file in its own messages.
  file = *found;
  auto content = ReadWholeFile(file);
  if (!content) {
    Log::Warning("Resources: cannot read '" + file.string() + "' for '" + std::string(path) + "'");
  }
  return content;
}

std::optional<fs::path> Resources::ResolveText(std::string_view path) const {
  // The order decides between files of the same name: with both "a.json" and "a.txt" present, "a"
  // gives the JSON file.
  return Resolve(path, {".json", ".txt", ".bytes", ""});
}

Resources::Resources(fs::path assetRoot) : root_(std::move(assetRoot)) {}

std::optional<fs::path> Resources::Resolve(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  if (!IsSafeResourcePath(path)) {
    Log::Warning("Resources: refused the path '" + std::string(path) +
                 "', which would leave the asset folder");
    return std::nullopt;
  }
  std::error_code ec;
  for (std::string_view extension : extensions) {
    std::string relative(path);
    // The extension is appended, not substituted, so "v1.2" becomes "v1.2.json".
    relative += extension;
    fs::path candidate = root_ / relative;
    // With an error code the probe does not throw; a failed one counts as no file and the next
    // extension is tried.
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
  const std::string key(path);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  fs::path file;
  auto content = ReadText(path, file);
  if (!content) return nullptr;
  auto text = std::make_shared<const std::string>(std::move(*content));
  // The key is the path as asked, so "a" and "a.json" can be two entries for one file.
  texts_.emplace(key, text);
  return text;
}

std::shared_ptr<const nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
  const std::string key(path);
  if (auto it = jsons_.find(key); it != jsons_.end()) return it->second;
  // Read straight from the file: a JSON resource is kept parsed, not as text as well.
  fs::path file;
  auto content = ReadText(path, file);
  if (!content) return nullptr;
  JsonReadError error;
  auto json = ReadOrderedJson(*content, "Resource '" + key + "'", &error);
  // Thrown before anything is cached, so a corrected file is picked up by the next call.
  if (!json) throw Error(error.message, "fix the JSON in " + file.filename().string());
  auto parsed = std::make_shared<const nlohmann::ordered_json>(std::move(*json));
  jsons_.emplace(key, parsed);
  return parsed;
}

void Resources::ReleaseUnused() {
  // A count of 1 is the cache's own pointer. A dropped resource is read from disk again when next
  // asked for.
  std::erase_if(texts_, [](const auto& entry) { return entry.second.use_count() == 1; });
  std::erase_if(jsons_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t Resources::cachedCount() const {
  return texts_.size() + jsons_.size();
}

Resources& Resources::Shared() {
  if (InstalledShared() != nullptr) return *InstalledShared();
  // Without a launcher (tools, some tests) assets are looked up in ./assets.
  static Resources fallback(fs::path("assets"));
  return fallback;
}

// The pointer is borrowed: the object must outlive its use through Shared(). Null brings the
// fallback back.
void Resources::InstallShared(Resources* resources) {
  InstalledShared() = resources;
}

}  // namespace engine
