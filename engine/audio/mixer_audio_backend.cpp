/*
 * Plays clips through SDL_mixer, with the low channels kept for loops and the rest for one-shot
 * effects. Open checks the settings, starts SDL audio and the mixer, and only then constructs the
 * backend. Each start gets a new voice id, stored under its channel, and Stop and IsPlaying search
 * that table to get from an id back to a channel. An id that has been overwritten there is stale
 * and is ignored.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// SDL_mixer's device is global to the process, so this flag limits it to one backend at a time;
// the destructor clears it.
bool& MixerOpen() {
  static bool open = false;
  return open;
}

class MixerClip final : public AudioClip {
 public:
  MixerClip(std::string name, std::filesystem::path file, double seconds, Mix_Chunk* chunk)
      : AudioClip(std::move(name), std::move(file), seconds), chunk_(chunk) {}
  // Freeing a chunk halts any channel still playing it; after the device closed it only frees.
  ~MixerClip() override { Mix_FreeChunk(chunk_); }

  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
};

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const MixerSettings& settings) {
  if (MixerOpen()) {
    Log::Error("Audio: the SDL_mixer device is already open");
    return nullptr;
  }
  // At least one channel must remain for effects, or PlayOnce would have none to take over.
  if (settings.voices < 1 || settings.loopVoices < 0 || settings.loopVoices >= settings.voices) {
    Log::Error("Audio: bad mixer settings (" + std::to_string(settings.voices) + " voices, " +
               std::to_string(settings.loopVoices) + " for loops)");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    // WAV still plays; OGG clips will fail to load with their own log line.
    Log::Warning(std::string("Audio: no OGG Vorbis decoder: ") + Mix_GetError());
  }
  if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.outputChannels,
                    settings.chunkSize) != 0) {
    Log::Error(std::string("Audio: cannot open the audio device: ") + Mix_GetError());
    // The failed open undoes the earlier steps, as no backend exists whose destructor would do it.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  MixerOpen() = true;
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(settings));
}

MixerAudioBackend::MixerAudioBackend(const MixerSettings& settings) : settings_(settings) {
  Mix_AllocateChannels(settings_.voices);
  // Channels below loopVoices are never picked for "any free channel": they are the loops'.
  Mix_ReserveChannels(settings_.loopVoices);
  channelVoice_.assign(static_cast<std::size_t>(settings_.voices), kNoVoice);

  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&outputFrequency_, &format, &channels);
  // Bytes for one sample on every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
  outputBytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  Log::Info("Audio: SDL_mixer on '" + std::string(SDL_GetCurrentAudioDriver()) + "', " +
            std::to_string(outputFrequency_) + " Hz, " + std::to_string(settings_.voices) +
            " voices");
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback stops first, then the device closes, then the decoders and the SDL subsystem go, in
  // the reverse order of Open.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  MixerOpen() = false;
}

std::shared_ptr<AudioClip> MixerAudioBackend::Load(std::string name,
                                                   const std::filesystem::path& file,
                                                   std::string& error) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (chunk == nullptr) {
    error = Mix_GetError();
    return nullptr;
  }
  double seconds = 0.0;
  if (outputFrequency_ > 0 && outputBytesPerFrame_ > 0) {
    // Mix_LoadWAV converts to the device's format, so the output figures apply whatever the file
    // holds: 176400 bytes at 4 per frame and 44100 Hz make 1 second.
    seconds = static_cast<double>(chunk->alen) / outputBytesPerFrame_ / outputFrequency_;
  }
  return std::make_shared<MixerClip>(std::move(name), file, seconds, chunk);
}

VoiceId MixerAudioBackend::Start(const AudioClip& clip, int channel, int loops) {
  // Only a MixerClip carries a chunk; a clip loaded by another backend is refused here.
  auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
  if (mixerClip == nullptr) {
    Log::Error("Audio: the clip '" + clip.name() + "' was not loaded by the mixer");
    return kNoVoice;
  }
  // Channel -1 asks for any free unreserved channel, so the table must use the returned number.
  // Loops of -1 repeat without end, and 0 plays once.
  const int started = Mix_PlayChannel(channel, mixerClip->chunk(), loops);
  if (started < 0) return kNoVoice;
  const VoiceId voice = nextVoice_++;
  // Overwrites the id of the channel's previous sound, which makes that id stale.
  channelVoice_[static_cast<std::size_t>(started)] = voice;
  return voice;
}

VoiceId MixerAudioBackend::StartLoop(const AudioClip& clip) {
  for (int channel = 0; channel < settings_.loopVoices; ++channel) {
    if (Mix_Playing(channel) == 0) return Start(clip, channel, -1);
  }
  Log::Warning("Audio: no free loop voice for '" + clip.name() + "'");
  return kNoVoice;
}

VoiceId MixerAudioBackend::PlayOnce(const AudioClip& clip) {
  // A free effect channel if there is one (reserved loop channels are never picked by -1) ...
  if (VoiceId voice = Start(clip, -1, 0); voice != kNoVoice) return voice;
  // ... otherwise the effect that started first gives way. Voice ids grow with every start, so
  // the smallest one is the oldest (the mixer's own clock has only millisecond ties for a
  // burst of shots in one frame).
  int oldest = -1;
  // If channels 2, 3 and 4 hold ids 7, 5 and 9, channel 3 is taken. Loop channels are left out, so
  // an effect never cuts off music.
  for (int channel = settings_.loopVoices; channel < settings_.voices; ++channel) {
    const VoiceId voice = channelVoice_[static_cast<std::size_t>(channel)];
    if (oldest < 0 || voice < channelVoice_[static_cast<std::size_t>(oldest)]) oldest = channel;
  }
  if (oldest < 0) return kNoVoice;
  Mix_HaltChannel(oldest);
  return Start(clip, oldest, 0);
}

// A voice that ended by itself stays in the table until its channel is used again, so a match here
// does not mean that it is still playing.
int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[static_cast<std::size_t>(channel)] = kNoVoice;
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  // The mixer is asked as well, because a sound that runs out does not clear its table entry.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

int MixerAudioBackend::playingVoiceCount() const {
  // With -1 the mixer counts the playing channels, loops and effects together.
  return Mix_Playing(-1);
}

}  // namespace engine
