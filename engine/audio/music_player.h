#pragma once

#include <string>

#include "engine/audio/audio.h"

namespace engine {

// A looping player of one clip (background music). Nothing plays until Play(). The clip is
// looked up when it is played, so a player may be made before the assets are installed.
class MusicPlayer {
 public:
  explicit MusicPlayer(Audio& audio = Audio::Shared()) : audio_(&audio) {}
  explicit MusicPlayer(std::string clipPath, Audio& audio = Audio::Shared())
      : audio_(&audio), clip_(std::move(clipPath)) {}
  ~MusicPlayer() { Stop(); }
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Resource path of the clip ("Sounds/bgm3"). Changing it does not touch what plays now.
  const std::string& clip() const { return clip_; }
  void SetClip(std::string clipPath) { clip_ = std::move(clipPath); }

  // Starts the clip from its beginning, looping; a clip already playing restarts. A missing
  // clip plays nothing (the Audio logs it once).
  void Play();
  // Stops at once; nothing happens when nothing plays.
  void Stop();
  bool IsPlaying() const;

 private:
  Audio* audio_;
  std::string clip_;
  VoiceId voice_ = kNoVoice;
};

}  // namespace engine
