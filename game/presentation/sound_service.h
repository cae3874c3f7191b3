#pragma once

#include <string>

#include "engine/audio/effect_player.h"
#include "engine/audio/music_player.h"
#include "game/presentation/i_service.h"

class Contexts;
class GameConfig;

// Plays the background track and one-shot effects, and holds the sound switch. Created once by
// the service container; its two players work over the shared audio device (engine::Audio), which
// must outlive the service. Clips are the resource paths "Sounds/" + name.
class SoundService : public IService {
 public:
  // Resource path of the background track.
  static constexpr const char* kBgmClip = "Sounds/bgm3";

  // Stores both (neither is used for sound and both may be null); nothing plays yet.
  SoundService(Contexts* contexts, GameConfig* config);

  // true: when the sound is on, (re)starts the background track from its beginning. false: stops
  // the track if it was started.
  void PlayBgm(bool b);

  // When the sound is on, plays "Sounds/" + soundName once; overlapping effects mix. A missing
  // clip plays nothing (and is logged once by the audio device).
  void PlayEffect(const std::string& soundName);

  // The sound switch. Off stops the track and mutes later effects; on starts the track at once,
  // also outside a round. Not saved: every launch starts with the sound on.
  void SetSoundEnabled(bool b);

  Contexts* contexts;
  GameConfig* config;
  bool soundEnabled;
  engine::MusicPlayer bgm;
  engine::EffectPlayer effectMusic;
  // The track was started and not stopped since.
  bool bgmPlaying;
};
