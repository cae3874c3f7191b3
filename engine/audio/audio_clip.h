#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One decoded sound, as a backend holds it. `name` is the resource path it was asked by
// ("Sounds/bgm3"), `file` the file it came from. Clips are shared between players and kept by the
// Audio cache for the whole run.
class AudioClip {
 public:
  AudioClip(std::string name, std::filesystem::path file, double seconds)
      : name_(std::move(name)), file_(std::move(file)), seconds_(seconds) {}
  virtual ~AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  // Length of one pass in seconds; 0 when the backend does not decode (the silent one).
  double seconds() const { return seconds_; }

 private:
  std::string name_;
  std::filesystem::path file_;
  double seconds_;
};

}  // namespace engine
