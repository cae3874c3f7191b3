#include "game/presentation/sound_service.h"

SoundService::SoundService(Contexts* contexts_, GameConfig* config_)
    : contexts(contexts_),
      config(config_),
      soundEnabled(true),
      bgm(kBgmClip, engine::Audio::Shared()),
      effectMusic(engine::Audio::Shared()),
      bgmPlaying(false) {}

void SoundService::PlayBgm(bool b) {
  if (b) {
    if (!soundEnabled) return;
    bgm.Play();  // from the beginning, also when it already plays
    bgmPlaying = true;
  } else if (bgmPlaying) {
    bgmPlaying = false;
    bgm.Stop();
  }
}

void SoundService::PlayEffect(const std::string& soundName) {
  if (!soundEnabled) return;
  // Effects play on the main thread only; the path buffer is reused so that a shot, once its
  // clip is cached, allocates nothing.
  static std::string path;
  path.assign("Sounds/");
  path += soundName;
  effectMusic.PlayOneShot(path);
}

void SoundService::SetSoundEnabled(bool b) {
  soundEnabled = b;
  PlayBgm(b);
}
