/*
 * Checks MusicPlayer and EffectPlayer through the event record of a silent backend: what each call
 * starts or stops, in which order and on which voice. The players find clips and reach the backend
 * through Audio, and the backend appends an event for each start or stop. The tests read that
 * record by index, and each gets a new fixture, so it begins empty. A music player keeps at most
 * one loop going, while each effect gets a voice of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/temp_dir.h"
#include "engine/audio/audio.h"
#include "engine/audio/effect_player.h"
#include "engine/audio/music_player.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/resources.h"
#include "log_capture.h"

namespace {

using engine::AudioEvent;
using engine::AudioEventKind;

// A silent device over a folder holding Sounds/loop.ogg, Sounds/other.wav and Sounds/hit.ogg.
class AudioPlayers : public ::testing::Test {
 protected:
  AudioPlayers() {
    dir_.Write("Sounds/loop.ogg", "data");
    dir_.Write("Sounds/other.wav", "data");
    dir_.Write("Sounds/hit.ogg", "data");
    auto backend = std::make_unique<engine::SilentAudioBackend>();
    silent_ = backend.get();
    audio_ = std::make_unique<engine::Audio>(std::move(backend), &resources_);
  }

  // Reduces the record to its kinds, so a test can compare the order of events without knowing the
  // voice ids.
  std::vector<AudioEventKind> Kinds() const {
    std::vector<AudioEventKind> kinds;
    for (const AudioEvent& event : silent_->events()) kinds.push_back(event.kind);
    return kinds;
  }

  // The order of these members matters: resources_ is built from dir_'s path, and audio_, which
  // points to resources_, is destroyed first.
  testing_support::TempDir dir_;
  engine::Resources resources_{dir_.path()};
  // Owned by audio_; kept only to read the record.
  engine::SilentAudioBackend* silent_ = nullptr;
  std::unique_ptr<engine::Audio> audio_;
};

TEST_F(AudioPlayers, MusicStartsStopsAndRestartsFromTheBeginning) {
  engine::MusicPlayer music("Sounds/loop", *audio_);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(silent_->events().empty()) << "a player plays nothing until asked";

  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  ASSERT_EQ(silent_->events().size(), 1u);
  // A copy keeps the first voice id at hand after later calls add to the record.
  const AudioEvent started = silent_->events()[0];
  EXPECT_EQ(started.kind, AudioEventKind::LoopStarted);
  EXPECT_EQ(started.clip, "Sounds/loop");

  // Playing again restarts: the old voice stops and a new one starts, and only one loop sounds.
  music.Play();
  EXPECT_EQ(Kinds(),
            (std::vector<AudioEventKind>{AudioEventKind::LoopStarted, AudioEventKind::Stopped,
                                         AudioEventKind::LoopStarted}));
  EXPECT_EQ(silent_->events()[1].voice, started.voice);
  EXPECT_NE(silent_->events()[2].voice, started.voice);
  EXPECT_EQ(silent_->playingLoopCount(), 1u);
  EXPECT_TRUE(music.IsPlaying());

  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(silent_->playingLoopCount(), 0u);
  // Start, stop and start from the two Play calls, then this stop.
  EXPECT_EQ(silent_->events().size(), 4u);
  music.Stop();
  EXPECT_EQ(silent_->events().size(), 4u) << "stopping a stopped player does nothing";
}

TEST_F(AudioPlayers, ChangingTheClipTakesEffectOnTheNextPlay) {
  engine::MusicPlayer music("Sounds/loop", *audio_);
  music.Play();
  music.SetClip("Sounds/other");
  // SetClip alone adds no event, so the old loop plays on until the next Play.
  EXPECT_EQ(silent_->events().size(), 1u);
  music.Play();
  ASSERT_EQ(silent_->events().size(), 3u);
  // The stop event names the clip that was sounding, not the one set since.
  EXPECT_EQ(silent_->events()[1],
            (AudioEvent{AudioEventKind::Stopped, "Sounds/loop", silent_->events()[0].voice}));
  EXPECT_EQ(silent_->events()[2].clip, "Sounds/other");
}

TEST_F(AudioPlayers, DestroyedMusicPlayerStopsItsLoop) {
  {
    engine::MusicPlayer music("Sounds/loop", *audio_);
    music.Play();
    EXPECT_EQ(silent_->playingLoopCount(), 1u);
  }
  EXPECT_EQ(silent_->playingLoopCount(), 0u);
}

TEST_F(AudioPlayers, TwoMusicPlayersKeepTheirOwnLoops) {
  engine::MusicPlayer a("Sounds/loop", *audio_);
  engine::MusicPlayer b("Sounds/other", *audio_);
  a.Play();
  b.Play();
  a.Stop();
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(silent_->playingLoopCount(), 1u);
}

TEST_F(AudioPlayers, MissingMusicPlaysNothingAndIsLoggedOnce) {
  LogCapture log;
  engine::MusicPlayer music("Sounds/absent", *audio_);
  // Each Play fails afresh, yet the log gets one line because Audio remembers names it could not
  // find.
  for (int i = 0; i < 3; ++i) {
    music.Play();
    EXPECT_FALSE(music.IsPlaying());
  }
  music.Stop();
  EXPECT_TRUE(silent_->events().empty());
  EXPECT_EQ(log.Count("Sounds/absent"), 1);

  // A player without a clip name behaves like one whose clip is missing: Play starts nothing.
  engine::MusicPlayer unset(*audio_);
  unset.Play();
  EXPECT_FALSE(unset.IsPlaying());
  EXPECT_TRUE(silent_->events().empty());
}

TEST_F(AudioPlayers, EffectsPlayOnceEachAndOverlap) {
  engine::EffectPlayer effects(*audio_);
  engine::MusicPlayer music("Sounds/loop", *audio_);
  music.Play();

  EXPECT_TRUE(effects.PlayOneShot("Sounds/hit"));
  EXPECT_TRUE(effects.PlayOneShot("Sounds/hit"));
  EXPECT_TRUE(effects.PlayOneShot("Sounds/other"));

  ASSERT_EQ(silent_->events().size(), 4u);
  std::vector<engine::VoiceId> voices;
  // Index 0 is the music's loop start, so the three shots are at 1 to 3.
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(silent_->events()[i].kind, AudioEventKind::OneShot);
    voices.push_back(silent_->events()[i].voice);
  }
  EXPECT_EQ(silent_->events()[1].clip, "Sounds/hit");
  EXPECT_EQ(silent_->events()[3].clip, "Sounds/other");
  // Each shot has a voice of its own and none of them disturbs the music.
  EXPECT_NE(voices[0], voices[1]);
  EXPECT_NE(voices[1], voices[2]);
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioPlayers, MissingEffectPlaysNothingAndIsLoggedOncePerName) {
  LogCapture log;
  engine::EffectPlayer effects(*audio_);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(effects.PlayOneShot("Sounds/absent"));
    EXPECT_FALSE(effects.PlayOneShot("Sounds/gone"));
  }
  EXPECT_TRUE(silent_->events().empty());
  EXPECT_EQ(log.Count("Sounds/absent"), 1);
  EXPECT_EQ(log.Count("Sounds/gone"), 1);
  // A present clip still plays after missing ones.
  EXPECT_TRUE(effects.PlayOneShot("Sounds/hit"));
  // The one event is the hit; the failed calls left none.
  EXPECT_EQ(silent_->events().size(), 1u);
}

}  // namespace
