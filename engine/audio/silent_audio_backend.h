#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

enum class AudioEventKind { LoopStarted, Stopped, OneShot };

// What the silent backend would have played. `clip` is the clip's resource path.
struct AudioEvent {
  AudioEventKind kind;
  std::string clip;
  VoiceId voice;

  bool operator==(const AudioEvent&) const = default;
};

// Plays nothing and records what it was asked to play, so that headless runs cost nothing and
// tests can assert the sound of the game. Files are not decoded: any file that exists loads.
// A loop plays until it is stopped; a one-shot ends at once (there is no clock here).
class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view Name() const override { return "silent"; }

  std::shared_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                  std::string& error) override;
  VoiceId StartLoop(const AudioClip& clip) override;
  VoiceId PlayOnce(const AudioClip& clip) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

  // At most this many events are kept: when the record is full its older half is dropped, so a
  // long headless run does not grow without bound.
  static constexpr std::size_t kEventLimit = 4096;

  // Starts and stops since the last ClearEvents(), oldest first.
  const std::vector<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Recording is on from the start; bots and benchmarks turn it off, and then playing costs
  // no allocation at all.
  void SetRecording(bool recording) { recording_ = recording; }
  bool recording() const { return recording_; }
  // Loops started and not stopped.
  std::size_t playingLoopCount() const { return loops_.size(); }
  // Files loaded so far (the Audio cache loads each clip once).
  std::size_t loadCount() const { return loadCount_; }

 private:
  struct Loop {
    VoiceId voice;
    std::string clip;
  };

  void Record(AudioEventKind kind, const std::string& clip, VoiceId voice);

  std::vector<AudioEvent> events_;
  std::vector<Loop> loops_;
  bool recording_ = true;
  VoiceId nextVoice_ = 1;
  std::size_t loadCount_ = 0;
};

}  // namespace engine
