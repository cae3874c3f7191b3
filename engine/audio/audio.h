#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_backend.h"

namespace engine {

class Resources;

// The audio device of the run: a backend plus the cache of its clips. Players (MusicPlayer,
// EffectPlayer) work over it. It must outlive every player made over it.
class Audio {
 public:
  // Clip files are extensions tried in this order for a resource path.
  static constexpr std::string_view kOgg = ".ogg";
  static constexpr std::string_view kWav = ".wav";

  // `resources` null: clips are found through Resources::Shared() at the time they are asked.
  explicit Audio(std::unique_ptr<AudioBackend> backend, Resources* resources = nullptr);
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The clip behind a resource path ("Sounds/bgm3"), loaded on first use and then kept. Null
  // when no ".ogg" or ".wav" file is there or it cannot be decoded; that is logged once per
  // path, and later calls answer null without touching the disk again.
  std::shared_ptr<const AudioClip> Clip(std::string_view path);

  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }
  std::size_t cachedClipCount() const { return clips_.size(); }

  // The process-wide device. Until the launcher installs one it is a silent device over the
  // shared resource loader. InstallShared(nullptr) goes back to that default.
  static Audio& Shared();
  static void InstallShared(Audio* audio);

 private:
  Resources& resources();

  std::unique_ptr<AudioBackend> backend_;
  Resources* resources_;
  // Looked up by string_view, so that a cache hit (every shot of a round) allocates nothing.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
      return std::hash<std::string_view>{}(path);
    }
  };
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>, PathHash, std::equal_to<>>
      clips_;
  std::unordered_set<std::string, PathHash, std::equal_to<>> missing_;
};

}  // namespace engine
