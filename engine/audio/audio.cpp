/*
 * Finds, loads and caches clips for the players, and holds the process-wide device pointer. Clip
 * looks in the loaded clips, then in the known failures, and only then resolves a file and has the
 * backend decode it.
 */
#include "engine/audio/audio.h"

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

Audio*& InstalledShared() {
  static Audio* audio = nullptr;
  return audio;
}

}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend, Resources* resources)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()),
      resources_(resources) {}

Resources& Audio::resources() {
  return resources_ != nullptr ? *resources_ : Resources::Shared();
}

std::shared_ptr<const AudioClip> Audio::Clip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  // Without this check a missing sound would search the disk and log a warning each time it is
  // played.
  if (missing_.find(path) != missing_.end()) return nullptr;

  std::string key(path);
  const auto file = resources().Resolve(path, {kOgg, kWav});
  if (!file) {
    Log::Warning("Audio: no sound '" + key + "' (.ogg or .wav); it will not play");
    missing_.insert(std::move(key));
    return nullptr;
  }
  std::string error;
  std::shared_ptr<const AudioClip> clip = backend_->Load(key, *file, error);
  if (!clip) {
    Log::Warning("Audio: cannot load '" + file->filename().string() + "' for '" + key +
                 "': " + error + "; it will not play");
    missing_.insert(std::move(key));
    return nullptr;
  }
  clips_.emplace(std::move(key), clip);
  return clip;
}

// The fallback is made on first need and keeps its own clip cache, apart from that of an installed
// device.
Audio& Audio::Shared() {
  if (InstalledShared() != nullptr) return *InstalledShared();
  static Audio fallback(std::make_unique<SilentAudioBackend>());
  return fallback;
}

// Only the pointer is kept, so the caller still owns the device and must uninstall it before
// destroying it.
void Audio::InstallShared(Audio* audio) {
  InstalledShared() = audio;
}

}  // namespace engine
