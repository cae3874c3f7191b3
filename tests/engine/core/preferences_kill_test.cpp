#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "common/temp_dir.h"
#include "engine/core/preferences.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A process killed at any moment of a save (kill -9: no clean-up runs) leaves a store that
// loads, holding one whole version of what was saved: never a torn or empty file.
TEST(PreferencesKill, KillingASavingProcessAtAnyMomentLeavesALoadableStore) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.json";
  {
    engine::Preferences first(file);
    first.SetInt("version", 0);
    ASSERT_TRUE(first.Save());
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  constexpr int kKills = 500;
  int lastVersionSeen = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The saving process: a profile-sized record, saved again and again.
      engine::Preferences prefs(file);
      prefs.Load();
      const std::string record(4000, 'x');
      for (int version = lastVersionSeen + 1;; ++version) {
        prefs.SetInt("version", version);
        prefs.SetString("record", record + std::to_string(version));
        prefs.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    engine::Preferences reread(file);
    ASSERT_TRUE(reread.Load()) << "after kill " << kill;
    const std::int64_t version = reread.GetInt("version", -1);
    ASSERT_GE(version, lastVersionSeen) << "after kill " << kill;
    if (version > 0) {
      ASSERT_EQ(reread.GetString("record"), std::string(4000, 'x') + std::to_string(version));
    }
    lastVersionSeen = static_cast<int>(version);
  }
  // The run really did save between kills (a save with its flushes takes most of a child's
  // life, so most kills land inside one), and left no temporary files once loaded again.
  EXPECT_GT(lastVersionSeen, 10);
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "prefs.json");
  }
}

}  // namespace
