#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

// Loads assets by resource path ("Data/tank1", "Sounds/bgm3", "Prefabs/Map"): the path is mapped
// to a file under the asset folder by trying the known extensions of the asked kind. Loaded
// resources are cached until ReleaseUnused() drops those that nobody holds any more.
class Resources {
 public:
  explicit Resources(std::filesystem::path assetRoot);

  const std::filesystem::path& root() const { return root_; }

  // The file behind a resource path, trying each extension in turn ("" means the path as is).
  std::optional<std::filesystem::path> Resolve(
      std::string_view path, std::initializer_list<std::string_view> extensions) const;

  // Resolve with the text extensions: ".json", ".txt", ".bytes", then the path as is.
  std::optional<std::filesystem::path> ResolveText(std::string_view path) const;

  // A text resource (".json", ".txt", ".bytes" or no extension). Null when it does not exist.
  std::shared_ptr<const std::string> LoadText(std::string_view path);

  // A JSON resource, parsed with insertion order kept. Null when the resource does not exist;
  // raises engine::Error naming the resource and the parse error when it is malformed.
  std::shared_ptr<const nlohmann::ordered_json> LoadJson(std::string_view path);

  // Drops cached resources that are referenced only by the cache.
  void ReleaseUnused();
  std::size_t cachedCount() const;

  // The process-wide loader; the launcher installs it at start-up.
  static Resources& Shared();
  static void InstallShared(Resources* resources);

 private:
  // The text behind a text resource path, and the file it came from; nothing when the resource
  // does not exist or cannot be read (logged).
  std::optional<std::string> ReadText(std::string_view path, std::filesystem::path& file) const;

  std::filesystem::path root_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> texts_;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::ordered_json>> jsons_;
};

}  // namespace engine
