/*
 * Stands in for a sound device by bookkeeping alone. Starting a loop adds it to a list, which
 * answers whether a voice is playing, and stopping takes it out. One-shots draw ids from the same
 * counter but never enter the list, so stopping one changes and records nothing.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>
#include <system_error>

namespace engine {

std::shared_ptr<AudioClip> SilentAudioBackend::Load(std::string name,
                                                    const std::filesystem::path& file,
                                                    std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
    return nullptr;
  }
  ++loadCount_;
  return std::make_shared<AudioClip>(std::move(name), file, 0.0);
}

void SilentAudioBackend::Record(AudioEventKind kind, const std::string& clip, VoiceId voice) {
  if (!recording_) return;
  // With 4096 events held, the oldest 2048 go and the new one makes 2049, so the costly shift
  // happens once in 2048 records.
  if (events_.size() >= kEventLimit) {
    events_.erase(events_.begin(), events_.begin() + static_cast<long>(kEventLimit / 2));
  }
  events_.push_back({kind, clip, voice});
}

VoiceId SilentAudioBackend::StartLoop(const AudioClip& clip) {
  const VoiceId voice = nextVoice_++;
  loops_.push_back({voice, clip.name()});
  Record(AudioEventKind::LoopStarted, clip.name(), voice);
  return voice;
}

VoiceId SilentAudioBackend::PlayOnce(const AudioClip& clip) {
  const VoiceId voice = nextVoice_++;
  Record(AudioEventKind::OneShot, clip.name(), voice);
  return voice;
}

void SilentAudioBackend::Stop(VoiceId voice) {
  auto it = std::find_if(loops_.begin(), loops_.end(),
                         [voice](const Loop& loop) { return loop.voice == voice; });
  if (it == loops_.end()) return;
  // Recorded before the erase, which destroys the entry that holds the clip name.
  Record(AudioEventKind::Stopped, it->clip, voice);
  loops_.erase(it);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  return std::any_of(loops_.begin(), loops_.end(),
                     [voice](const Loop& loop) { return loop.voice == voice; });
}

}  // namespace engine
