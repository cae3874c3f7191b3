#pragma once

#include <string_view>

#include "engine/audio/audio.h"

namespace engine {

// Plays one-shot effects. Each call plays its clip once on a free voice, so overlapping effects
// mix; the player itself keeps no state between calls.
class EffectPlayer {
 public:
  explicit EffectPlayer(Audio& audio = Audio::Shared()) : audio_(&audio) {}

  // Plays the clip at a resource path ("Sounds/coinSound") once. False when nothing was started:
  // the clip is missing (logged once by the Audio) or no voice could be had.
  bool PlayOneShot(std::string_view clipPath);

 private:
  Audio* audio_;
};

}  // namespace engine
