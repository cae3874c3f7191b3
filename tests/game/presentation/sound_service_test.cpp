/*
 * Tests music and effect playback against a silent backend that records what would have sounded.
 * The service reaches the backend through the shared audio device, which the fixture installs
 * before building the service and removes after destroying it. The tests switch sound, music and
 * effects in different orders, then compare the recorded events and the number of running loops
 * with the service's own flags. The last two check the shipped assets: the named clips must be
 * found and play, and the files must stay small.
 */
#include "game/presentation/sound_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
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
    // The pointer is taken before ownership moves into audio_, and it stays valid for as long as
    // audio_ lives.
    silent_ = backend.get();
    audio_ = std::make_unique<engine::Audio>(std::move(backend), &resources_);
    // The service is given only null arguments, so the shared device is its way to the audio and
    // has to be in place first.
    engine::Audio::InstallShared(audio_.get());
    service_ = std::make_unique<SoundService>(nullptr, nullptr);
  }
  ~SoundServiceTest() override {
    // The service goes while the device is still installed, and the shared pointer is cleared
    // before audio_ is destroyed with the other members; otherwise it would dangle.
    service_.reset();
    engine::Audio::InstallShared(nullptr);
  }

  const std::vector<AudioEvent>& events() const { return silent_->events(); }
  int Count(AudioEventKind kind) const {
    int count = 0;
    for (const auto& event : events()) count += event.kind == kind ? 1 : 0;
    return count;
  }
  // Requires both sides to agree: exactly one loop runs in the backend, and the service's own
  // track reports that it is playing.
  bool MusicSounds() const { return silent_->playingLoopCount() == 1 && service_->bgm.IsPlaying(); }

  // Declared before audio_, which holds its address, so it is also destroyed after it.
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
  // One event, and no new PlayBgm call: switching the sound on starts the track by itself, and
  // does so once.
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].kind, AudioEventKind::LoopStarted);
  EXPECT_EQ(events()[0].clip, "Sounds/bgm3");
}

TEST_F(SoundServiceTest, PlayBgmWhilePlayingRestartsTheTrack) {
  service_->PlayBgm(true);
  // The voice is kept so that the Stopped event can be matched to the first start and not merely
  // to the same clip.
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
  // The track is already stopped, so this call must record nothing and the count stays at 1.
  service_->PlayBgm(false);
  EXPECT_EQ(Count(AudioEventKind::Stopped), 1);
}

TEST_F(SoundServiceTest, MissingEffectPlaysNothing) {
  service_->PlayEffect("noSuchSound");
  service_->PlayEffect("");
  EXPECT_TRUE(events().empty());
  // A known effect still plays after the failed ones, so a missing clip does not put the service
  // out of action.
  service_->PlayEffect("coinSound");
  ASSERT_EQ(events().size(), 1u);
  // The voice number is not known in advance, so it is copied from the event itself; in effect
  // only the kind and the clip are compared.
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

  // Clears the start, the effect and the stop recorded so far, so the counts that follow cover
  // only what happens after the switch.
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
  // The same clip asked for twice gives two events, so effects are neither merged nor cut short,
  // and the music loop goes on beneath them.
  EXPECT_EQ(Count(AudioEventKind::OneShot), 3);
  EXPECT_TRUE(MusicSounds());
}

// Every clip the game names is shipped, so none of them falls silent in play: the fixed names of
// the screens and effects, and whatever the shell table names for firing and explosions.
TEST_F(SoundServiceTest, EveryNamedEffectIsShipped) {
  // A set, so a sound shared by several shells is tried once.
  std::set<std::string> names = {"buttonSound", "coinSound", "cureSound", "levelupSound"};
  const auto shells = resources_.LoadJson("Data/bullet1");
  ASSERT_NE(shells, nullptr);
  ASSERT_TRUE(shells->is_array());
  for (const auto& shell : *shells) {
    for (const char* key : {"BulletSound", "BoomSound"}) {
      ASSERT_TRUE(shell.contains(key) && shell[key].is_string()) << shell.dump();
      names.insert(shell[key].get<std::string>());
    }
  }
  // The four fixed names alone would give exactly 4, so more than that proves the shell table was
  // really read.
  ASSERT_GT(names.size(), 4u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Each name starts from an empty list, so the single event expected below belongs to this
    // name.
    silent_->ClearEvents();
    service_->PlayEffect(name);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].clip, "Sounds/" + name);
    const auto clip = audio_->Clip(events()[0].clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file().extension(), ".ogg");
  }
  // The music track is not an effect and so not in the set; it is looked up separately.
  EXPECT_NE(audio_->Clip(SoundService::kBgmClip), nullptr);
}

// The clips are committed to the repository, so each stays small: short effects and one loop.
TEST_F(SoundServiceTest, ShippedClipsAreSmallFiles) {
  namespace fs = std::filesystem;
  constexpr std::uintmax_t kMaxEffectBytes = 32 * 1024;
  constexpr std::uintmax_t kMaxLoopBytes = 160 * 1024;
  // Tighter than the single limits added up: a full-size loop leaves 240 KiB, enough for seven
  // effects of 32 KiB but not eight.
  constexpr std::uintmax_t kMaxTotalBytes = 400 * 1024;
  std::uintmax_t total = 0;
  int clips = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(TANKARENA_TEST_ASSETS) / "Sounds")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    // The file is matched by its name without the extension, so x.ogg is compared as Sounds/x; the
    // music track gets the larger limit and the other files the smaller one.
    const bool loop =
        "Sounds/" + entry.path().stem().string() == std::string(SoundService::kBgmClip);
    EXPECT_GT(entry.file_size(), 0u);
    EXPECT_LE(entry.file_size(), loop ? kMaxLoopBytes : kMaxEffectBytes);
    total += entry.file_size();
    ++clips;
  }
  // An empty directory would pass the size checks, so a minimum is required: the four fixed
  // effects and the music track make five.
  EXPECT_GE(clips, 5);
  EXPECT_LE(total, kMaxTotalBytes);
}

}  // namespace
