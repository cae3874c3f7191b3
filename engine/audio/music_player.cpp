/*
 * Holds at most one looping voice: starting first stops the old one, and stopping forgets its id,
 * so repeated stops do nothing.
 */
#include "engine/audio/music_player.h"

namespace engine {

void MusicPlayer::Play() {
  Stop();
  if (clip_.empty()) return;
  if (auto clip = audio_->Clip(clip_)) voice_ = audio_->backend().StartLoop(*clip);
}

void MusicPlayer::Stop() {
  if (voice_ == kNoVoice) return;
  audio_->backend().Stop(voice_);
  voice_ = kNoVoice;
}

bool MusicPlayer::IsPlaying() const {
  return voice_ != kNoVoice && audio_->backend().IsPlaying(voice_);
}

}  // namespace engine
