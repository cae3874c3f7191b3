#include "game/presentation/sound_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/resources.h"

namespace {

using engine::AudioEvent;
using engine::AudioEventKind;

// A SoundService over a silent shared audio device that finds the shipped clips.
class SoundServiceTest : public ::testing::Test {
 protected:
  SoundServiceTest() {
    auto backend = std::make_unique<engine::SilentAudioBackend>();
    silent_ = backend.get();
    audio_ = std::make_unique<engine::Audio>(std::move(backend), &resources_);
    engine::Audio::InstallShared(audio_.get());
    service_ = std::make_unique<SoundService>(nullptr, nullptr);
  }
  ~SoundServiceTest() override {
    service_.reset();
    engine::Audio::InstallShared(nullptr);
  }

  const std::vector<AudioEvent>& events() const { return silent_->events(); }
  int Count(AudioEventKind kind) const {
    int count = 0;
    for (const auto& event : events()) count += event.kind == kind ? 1 : 0;
    return count;
  }
  bool MusicSounds() const { return silent_->playingLoopCount() == 1 && service_->bgm.IsPlaying(); }

  engine::Resources resources_{TANKARENA_TEST_ASSETS};
  engine::SilentAudioBackend* silent_ = nullptr;
  std::unique_ptr<engine::Audio> audio_;
  std::unique_ptr<SoundService> service_;
};

TEST_F(SoundServiceTest, StartsWithSoundOnAndNothingPlaying) {
  EXPECT_TRUE(service_->soundEnabled);
  EXPECT_FALSE(service_->bgmPlaying);
  EXPECT_EQ(service_->bgm.clip(), "Sounds/bgm3");
  EXPECT_TRUE(events().empty());
}

TEST_F(SoundServiceTest, SoundOffPlaysNoMusicUntilSwitchedOn) {
  service_->SetSoundEnabled(false);
  service_->PlayBgm(true);  // the round begins with the sound off
  EXPECT_FALSE(service_->bgmPlaying);
  EXPECT_TRUE(events().empty());

  service_->SetSoundEnabled(true);  // switched on during the round
  EXPECT_TRUE(service_->bgmPlaying);
  EXPECT_TRUE(MusicSounds());
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].kind, AudioEventKind::LoopStarted);
  EXPECT_EQ(events()[0].clip, "Sounds/bgm3");
}

TEST_F(SoundServiceTest, PlayBgmWhilePlayingRestartsTheTrack) {
  service_->PlayBgm(true);
  const engine::VoiceId first = events().at(0).voice;
  service_->PlayBgm(true);
  ASSERT_EQ(events().size(), 3u);
  EXPECT_EQ(events()[1], (AudioEvent{AudioEventKind::Stopped, "Sounds/bgm3", first}));
  EXPECT_EQ(events()[2].kind, AudioEventKind::LoopStarted);
  EXPECT_TRUE(MusicSounds()) << "a restart leaves one track playing, not two";
  EXPECT_TRUE(service_->bgmPlaying);
}

TEST_F(SoundServiceTest, PlayBgmFalseStopsOnlyAStartedTrack) {
  service_->PlayBgm(false);
  EXPECT_TRUE(events().empty());

  service_->PlayBgm(true);
  service_->PlayBgm(false);
  EXPECT_FALSE(service_->bgmPlaying);
  EXPECT_EQ(silent_->playingLoopCount(), 0u);
  EXPECT_EQ(Count(AudioEventKind::Stopped), 1);
  service_->PlayBgm(false);
  EXPECT_EQ(Count(AudioEventKind::Stopped), 1);
}

TEST_F(SoundServiceTest, MissingEffectPlaysNothing) {
  service_->PlayEffect("noSuchSound");
  service_->PlayEffect("");
  EXPECT_TRUE(events().empty());
  service_->PlayEffect("coinSound");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0],
            (AudioEvent{AudioEventKind::OneShot, "Sounds/coinSound", events()[0].voice}));
}

TEST_F(SoundServiceTest, SwitchingSoundOffStopsTheTrackAndMutesEffects) {
  service_->PlayBgm(true);
  service_->PlayEffect("buttonSound");
  service_->SetSoundEnabled(false);
  EXPECT_FALSE(service_->soundEnabled);
  EXPECT_FALSE(service_->bgmPlaying);
  EXPECT_FALSE(service_->bgm.IsPlaying());
  EXPECT_EQ(silent_->playingLoopCount(), 0u);

  silent_->ClearEvents();
  service_->PlayEffect("buttonSound");
  service_->PlayEffect("coinSound");
  service_->PlayBgm(true);
  EXPECT_TRUE(events().empty());

  // On again: the track starts at once and effects sound again.
  service_->SetSoundEnabled(true);
  service_->PlayEffect("buttonSound");
  EXPECT_EQ(Count(AudioEventKind::LoopStarted), 1);
  EXPECT_EQ(Count(AudioEventKind::OneShot), 1);
}

TEST_F(SoundServiceTest, OverlappingEffectsEachPlay) {
  service_->PlayBgm(true);
  service_->PlayEffect("fire_cannon");
  service_->PlayEffect("fire_cannon");
  service_->PlayEffect("boom_small");
  EXPECT_EQ(Count(AudioEventKind::OneShot), 3);
  EXPECT_TRUE(MusicSounds());
}

// Every clip the game names is shipped, so none of them falls silent in play.
TEST_F(SoundServiceTest, EveryNamedEffectIsShipped) {
  const char* names[] = {"buttonSound", "coinSound",   "cureSound",    "levelupSound",
                         "fire_cannon", "fire_heavy",  "fire_missile", "boom_small",
                         "boom_big",    "boom_missile"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    silent_->ClearEvents();
    service_->PlayEffect(name);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].clip, std::string("Sounds/") + name);
    EXPECT_EQ(audio_->Clip(events()[0].clip)->file().extension(), ".ogg");
  }
  EXPECT_NE(audio_->Clip(SoundService::kBgmClip), nullptr);
}

}  // namespace
