/*
 * Gets the clip from the Audio cache and starts it on the backend.
 */
#include "engine/audio/effect_player.h"

namespace engine {

bool EffectPlayer::PlayOneShot(std::string_view clipPath) {
  auto clip = audio_->Clip(clipPath);
  return clip != nullptr && audio_->backend().PlayOnce(*clip) != kNoVoice;
}

}  // namespace engine
