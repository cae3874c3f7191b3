/*
 * Checks how Audio turns a clip name into a file and remembers the outcome, which Audio the shared
 * accessor returns, and how SilentAudioBackend records playback. The tests write small files into
 * a temporary folder, point a Resources at it and give Audio a silent backend, which accepts the
 * text "data" as a clip. Audio takes ownership of its backend, and LogCapture counts the lines
 * logged for missing clips.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/temp_dir.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/resources.h"
#include "log_capture.h"

namespace {

using engine::Audio;
using engine::SilentAudioBackend;

TEST(AudioClipResolution, PrefersOggThenWavAndIgnoresOtherFormats) {
  struct Case {
    const char* label;
    std::vector<const char*> files;  // under Sounds/
    const char* expected;            // file name chosen, or nullptr for a missing clip
  };
  const Case cases[] = {
      {"both", {"bgm3.ogg", "bgm3.wav"}, "bgm3.ogg"},
      {"wav only", {"bgm3.wav"}, "bgm3.wav"},
      {"ogg only", {"bgm3.ogg"}, "bgm3.ogg"},
      {"other formats only", {"bgm3.mp3", "bgm3"}, nullptr},
      {"nothing", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing_support::TempDir dir;
    for (const char* file : c.files) dir.Write(std::string("Sounds/") + file, "data");
    engine::Resources resources(dir.path());
    // Capturing starts before the Audio exists, so the empty-log check covers its construction as
    // well as the lookup.
    LogCapture log;
    Audio audio(std::make_unique<SilentAudioBackend>(), &resources);

    auto clip = audio.Clip("Sounds/bgm3");
    if (c.expected == nullptr) {
      EXPECT_EQ(clip, nullptr);
      EXPECT_EQ(log.Count("Sounds/bgm3"), 1);
    } else {
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->file().filename().string(), c.expected);
      EXPECT_EQ(clip->name(), "Sounds/bgm3");
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST(AudioClipCache, LoadsEachClipOnceAndLogsEachMissingClipOnce) {
  testing_support::TempDir dir;
  dir.Write("Sounds/coinSound.wav", "data");
  engine::Resources resources(dir.path());
  auto backend = std::make_unique<SilentAudioBackend>();
  // Taken before the move, because Audio owns the backend afterwards. The pointer is valid only
  // while audio lives.
  SilentAudioBackend* silent = backend.get();
  Audio audio(std::move(backend), &resources);
  LogCapture log;

  auto first = audio.Clip("Sounds/coinSound");
  auto again = audio.Clip("Sounds/coinSound");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(silent->loadCount(), 1u);

  // Alternating two missing names would expose a log guard that remembers only the latest one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio.Clip("Sounds/nope"), nullptr);
    EXPECT_EQ(audio.Clip("Sounds/other"), nullptr);
  }
  EXPECT_EQ(log.Count("Sounds/nope"), 1);
  EXPECT_EQ(log.Count("Sounds/other"), 1);
  EXPECT_EQ(log.lines().size(), 2u);

  // A clip that appears after it was found missing stays missing for the run: the disk is not
  // searched again on every shot.
  dir.Write("Sounds/nope.ogg", "data");
  EXPECT_EQ(audio.Clip("Sounds/nope"), nullptr);
  // Only coinSound counts as cached; names remembered as missing do not.
  EXPECT_EQ(audio.cachedClipCount(), 1u);
}

TEST(AudioClipCache, UsesTheSharedResourcesWhenNoneAreGiven) {
  testing_support::TempDir dir;
  dir.Write("Sounds/late.ogg", "data");
  engine::Resources resources(dir.path());
  // The shared loader is read at lookup time, so an Audio made before the launcher installs its
  // resources still finds their clips.
  Audio audio(std::make_unique<SilentAudioBackend>());
  engine::Resources::InstallShared(&resources);
  auto clip = audio.Clip("Sounds/late");
  // Uninstalled before the assertion, which returns from the test on failure and would otherwise
  // leave the shared pointer aimed at a destroyed local.
  engine::Resources::InstallShared(nullptr);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->file().filename().string(), "late.ogg");
}

TEST(AudioShared, DefaultsToSilentAndCanBeReplaced) {
  EXPECT_EQ(Audio::Shared().backend().Name(), "silent");
  // Installing null selects the built-in fallback. Its address is kept to show that the same
  // object comes back after mine is removed.
  Audio::InstallShared(nullptr);
  Audio& fallback = Audio::Shared();

  Audio mine(std::make_unique<SilentAudioBackend>());
  Audio::InstallShared(&mine);
  EXPECT_EQ(&Audio::Shared(), &mine);
  Audio::InstallShared(nullptr);
  EXPECT_EQ(&Audio::Shared(), &fallback);
}

TEST(AudioShared, NullBackendBecomesSilent) {
  Audio audio(nullptr);
  EXPECT_EQ(audio.backend().Name(), "silent");
}

}  // namespace

namespace {

TEST(AudioSilentBackend, KeepsABoundedRecordAndCanStopRecording) {
  testing_support::TempDir dir;
  const auto file = dir.Write("Sounds/hit.wav", "data");
  SilentAudioBackend silent;
  std::string error;
  auto clip = silent.Load("Sounds/hit", file, error);
  ASSERT_NE(clip, nullptr);

  engine::VoiceId last = engine::kNoVoice;
  for (std::size_t i = 0; i < SilentAudioBackend::kEventLimit + 10; ++i)
    last = silent.PlayOnce(*clip);
  EXPECT_LE(silent.events().size(), SilentAudioBackend::kEventLimit);
  // The lower bound leaves the backend free to drop old events in batches, as long as at least
  // half the limit remains.
  EXPECT_GE(silent.events().size(), SilentAudioBackend::kEventLimit / 2);
  EXPECT_EQ(silent.events().back().voice, last) << "the newest events are the ones kept";

  // Emptied first, so an event found below could only come from playback with recording off.
  silent.ClearEvents();
  silent.SetRecording(false);
  const engine::VoiceId loop = silent.StartLoop(*clip);
  EXPECT_NE(silent.PlayOnce(*clip), engine::kNoVoice) << "playing still works unrecorded";
  EXPECT_TRUE(silent.events().empty());
  // Whether a loop plays is tracked apart from the event record, so it is still known here.
  EXPECT_TRUE(silent.IsPlaying(loop));
  silent.Stop(loop);
  EXPECT_FALSE(silent.IsPlaying(loop));

  EXPECT_EQ(silent.Load("Sounds/none", dir.path() / "Sounds/none.wav", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
