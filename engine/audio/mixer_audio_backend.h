#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct MixerSettings {
  int frequency = 44100;  // output rate in Hz; clips of other rates are converted at load
  int outputChannels = 2;
  int chunkSize = 1024;  // samples per device buffer: ~23 ms at 44.1 kHz
  int voices = 16;       // mixing channels in all
  int loopVoices = 2;    // of those, kept for loops so that effects never take the music's
};

// Plays through SDL_mixer. Clips are decoded whole at load (WAV or OGG Vorbis) and played as
// mixer chunks, so loops are seamless. Only one can be open at a time, because SDL_mixer's
// state is process-wide.
class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device (SDL's audio subsystem is started here). Null on failure, with the
  // reason logged: the caller then falls back to the silent backend.
  static std::unique_ptr<MixerAudioBackend> Open(const MixerSettings& settings = {});
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view Name() const override { return "mixer"; }

  std::shared_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                  std::string& error) override;
  VoiceId StartLoop(const AudioClip& clip) override;
  VoiceId PlayOnce(const AudioClip& clip) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

  // Voices sounding right now, loops and effects together.
  int playingVoiceCount() const;

 private:
  explicit MixerAudioBackend(const MixerSettings& settings);
  VoiceId Start(const AudioClip& clip, int channel, int loops);
  int ChannelOf(VoiceId voice) const;

  MixerSettings settings_;
  int outputFrequency_ = 0;
  int outputBytesPerFrame_ = 0;
  // The voice id now on each mixing channel (kNoVoice when none was started there).
  std::vector<VoiceId> channelVoice_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine
