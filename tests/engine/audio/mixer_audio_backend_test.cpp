/*
 * Runs MixerAudioBackend, directly and under Audio, MusicPlayer and EffectPlayer, and checks
 * decoded clip lengths, how many voices sound and which one gives way. The fixture opens the
 * device for each test and hands it to Audio, keeping a raw pointer for voice queries. Open fails
 * while another device is open, so a test must release its backend before the next one starts.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/temp_dir.h"
#include "engine/audio/audio.h"
#include "engine/audio/effect_player.h"
#include "engine/audio/music_player.h"
#include "engine/core/resources.h"
#include "log_capture.h"

namespace {

// The real SDL_mixer device over the dummy audio driver (no sound card needed; it consumes
// samples in real time), playing the clips the game ships.
class AudioMixerBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open, where SDL picks its driver. The final 0 keeps a driver already set in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = engine::MixerAudioBackend::Open();
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    mixer_ = backend.get();
    audio_ = std::make_unique<engine::Audio>(std::move(backend), &resources_);
  }

  // Declared before audio_ so that it is destroyed after it, since Audio holds a pointer to these
  // resources.
  engine::Resources resources_{TANKARENA_TEST_ASSETS};
  engine::MixerAudioBackend* mixer_ = nullptr;
  std::unique_ptr<engine::Audio> audio_;
};

TEST_F(AudioMixerBackend, DecodesShippedOggClips) {
  auto loop = audio_->Clip("Sounds/bgm3");
  auto click = audio_->Clip("Sounds/buttonSound");
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(loop->file().extension(), ".ogg");
  // The loop is 16 s of music; a click is a fraction of a second.
  EXPECT_NEAR(loop->seconds(), 16.0, 0.05);
  EXPECT_GT(click->seconds(), 0.0);
  EXPECT_LT(click->seconds(), 0.5);
}

TEST_F(AudioMixerBackend, PlaysMusicAndOverlappingEffects) {
  engine::MusicPlayer music("Sounds/bgm3", *audio_);
  engine::EffectPlayer effects(*audio_);

  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  ASSERT_TRUE(effects.PlayOneShot("Sounds/boom_big"));
  ASSERT_TRUE(effects.PlayOneShot("Sounds/boom_big"));
  // The two explosions (1.4 s each) and the music sound together.
  EXPECT_EQ(mixer_->playingVoiceCount(), 3);

  music.Play();  // restart
  EXPECT_TRUE(music.IsPlaying());
  // The restarted music replaces its old voice, so the count stays at 3 instead of rising to 4.
  EXPECT_EQ(mixer_->playingVoiceCount(), 3);

  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(mixer_->playingVoiceCount(), 2);
}

TEST_F(AudioMixerBackend, OldestEffectGivesWayWhenAllVoicesAreBusy) {
  auto clip = audio_->Clip("Sounds/boom_big");
  ASSERT_NE(clip, nullptr);
  engine::MixerSettings defaults;
  // The loop voices are set aside for music, so one-shots can fill only the rest.
  const int effectVoices = defaults.voices - defaults.loopVoices;
  std::vector<engine::VoiceId> voices;
  for (int i = 0; i < effectVoices; ++i) voices.push_back(mixer_->PlayOnce(*clip));
  // All must still be sounding here; otherwise the extra effect could take a voice that had ended
  // by itself and nothing would be replaced.
  for (auto voice : voices) ASSERT_TRUE(mixer_->IsPlaying(voice));

  const engine::VoiceId extra = mixer_->PlayOnce(*clip);
  ASSERT_NE(extra, engine::kNoVoice);
  EXPECT_TRUE(mixer_->IsPlaying(extra));
  EXPECT_FALSE(mixer_->IsPlaying(voices.front())) << "the oldest effect was replaced";
  EXPECT_EQ(mixer_->playingVoiceCount(), effectVoices);

  // Effects never take the loop voices: music still starts.
  engine::MusicPlayer music("Sounds/bgm3", *audio_);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
}

TEST(AudioMixerDecoding, UndecodableClipPlaysNothingAndIsLoggedOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing_support::TempDir dir;
  dir.Write("Sounds/broken.ogg", "this is not audio");
  // A valid clip beside the broken one shows that a failed decode leaves the device usable.
  std::filesystem::copy_file(std::filesystem::path(TANKARENA_TEST_ASSETS) / "Sounds/coinSound.ogg",
                             dir.path() / "Sounds/coinSound.ogg");
  engine::Resources resources(dir.path());
  auto backend = engine::MixerAudioBackend::Open();
  ASSERT_NE(backend, nullptr) << SDL_GetError();
  engine::MixerAudioBackend* mixer = backend.get();
  engine::Audio audio(std::move(backend), &resources);
  engine::EffectPlayer effects(audio);
  LogCapture log;

  EXPECT_FALSE(effects.PlayOneShot("Sounds/broken"));
  EXPECT_FALSE(effects.PlayOneShot("Sounds/broken"));
  EXPECT_EQ(log.Count("Sounds/broken"), 1);
  EXPECT_EQ(mixer->playingVoiceCount(), 0);
  EXPECT_TRUE(effects.PlayOneShot("Sounds/coinSound"));
  EXPECT_EQ(mixer->playingVoiceCount(), 1);
}

TEST_F(AudioMixerBackend, OnlyOneDeviceAtATime) {
  LogCapture log;
  // The fixture already holds the device, so this second Open returns null and logs the reason.
  EXPECT_EQ(engine::MixerAudioBackend::Open(), nullptr);
  EXPECT_EQ(log.Count("already open"), 1);
}

}  // namespace
