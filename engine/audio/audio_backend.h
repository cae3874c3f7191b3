#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// A sound being played, as the backend that started it names it. 0 is "nothing playing"; a
// backend never hands out the same id twice during a run, so a stale id is simply not playing.
using VoiceId = std::uint64_t;
constexpr VoiceId kNoVoice = 0;

// The device side of audio: decodes clips and plays them. Everything runs on the main thread.
// Two implementations: MixerAudioBackend (SDL_mixer, windowed runs) and SilentAudioBackend
// (headless runs and tests).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // "mixer", "silent": for log lines and the launcher's summary.
  virtual std::string_view Name() const = 0;

  // Decodes `file`. Null on failure, with the reason in `error`.
  virtual std::shared_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                          std::string& error) = 0;

  // Plays `clip` over and over until stopped; loops join sample to sample. kNoVoice when no
  // looping voice is free.
  virtual VoiceId StartLoop(const AudioClip& clip) = 0;

  // Plays `clip` once, mixed with whatever else plays. When every effect voice is busy the
  // oldest effect gives way. kNoVoice when the clip could not be started.
  virtual VoiceId PlayOnce(const AudioClip& clip) = 0;

  // Stops a voice at once; a voice that already ended (or kNoVoice) is ignored.
  virtual void Stop(VoiceId voice) = 0;

  virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace engine
