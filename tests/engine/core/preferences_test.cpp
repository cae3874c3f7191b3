#include "engine/core/preferences.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <nlohmann/json.hpp>

#include "common/temp_dir.h"
#include "engine/core/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using testing_support::LogCapture;
using testing_support::TempDir;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Preferences, ValuesSurviveSaveAndLoadIncludingSixtyFourBitIntegers) {
  TempDir dir;
  const auto file = dir.path() / "data" / "nested" / "prefs.json";  // folders made on save
  {
    Preferences prefs(file);
    EXPECT_TRUE(prefs.Load());  // missing file: empty, no error
    prefs.SetString("name", "Tank \"one\" \xC3\xA9");
    prefs.SetInt("big", std::numeric_limits<std::int64_t>::max());
    prefs.SetInt("small", std::numeric_limits<std::int64_t>::min());
    prefs.SetInt("gone", 5);
    prefs.DeleteKey("gone");
    prefs.SetString("replaced", "text");
    prefs.SetInt("replaced", 3);  // a key holds one value; the last kind wins
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(file);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetString("name"), "Tank \"one\" \xC3\xA9");
  EXPECT_EQ(again.GetInt("big"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(again.GetInt("small"), std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetInt("replaced"), 3);
  EXPECT_EQ(again.GetString("replaced", "fallback"), "fallback");  // wrong kind gives fallback
  EXPECT_EQ(again.GetInt("missing", -7), -7);

  // Stored as JSON integers and strings, not as text-encoded numbers.
  const auto doc = nlohmann::json::parse(dir.Read("data/nested/prefs.json"));
  EXPECT_TRUE(doc["big"].is_number_integer());
  EXPECT_TRUE(doc["name"].is_string());
  EXPECT_EQ(FilesIn(file.parent_path()), std::vector<fs::path>{file});  // no temp file left

  again.DeleteAll();
  ASSERT_TRUE(again.Save());
  Preferences empty(file);
  ASSERT_TRUE(empty.Load());
  EXPECT_FALSE(empty.HasKey("name"));
}

// A save never writes into the live file: the new content goes to a temporary file that then
// replaces it by rename, so a reader (or a crash) sees the old file whole or the new one whole.
TEST(Preferences, SaveReplacesTheFileByRenameNeverInPlace) {
  TempDir dir;
  const auto file = dir.Write("prefs.json", R"({"coins":10})");
  // A second name for the old file: an in-place write would change what it shows.
  fs::create_hard_link(file, dir.path() / "old-view.json");
  // Left over from saves that crashed before their rename: an old-style name, and one of a
  // process that is gone (pid 2^22 + 1 is above Linux's pid limit).
  dir.Write("prefs.json.tmp", "half writ");
  dir.Write("prefs.json.tmp-4194305-1", "half writ");

  Preferences prefs(file);
  ASSERT_TRUE(prefs.Load());
  prefs.SetInt("coins", 11);
  ASSERT_TRUE(prefs.Save());

  EXPECT_EQ(dir.Read("old-view.json"), R"({"coins":10})");
  EXPECT_FALSE(fs::equivalent(file, dir.path() / "old-view.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp-4194305-1"));
  EXPECT_EQ(FilesIn(dir.path()).size(), 2u);  // the file and its second name, nothing else
  Preferences reread(file);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt("coins"), 11);
}

TEST(Preferences, FailedSaveKeepsTheOldFileAndLeavesNoTempFile) {
  // Obstacles that make a save fail reliably, also for root (who ignores permission bits).
  struct Case {
    const char* what;
    void (*block)(const TempDir& dir);
    void (*unblock)(const TempDir& dir);
  };
  const Case cases[] = {
      {"the rename target is a non-empty folder",
       [](const TempDir& d) {
         fs::rename(d.path() / "prefs.json", d.path() / "moved.json");
         d.Write("prefs.json/inside", "x");
       },
       [](const TempDir& d) {
         fs::remove_all(d.path() / "prefs.json");
         fs::rename(d.path() / "moved.json", d.path() / "prefs.json");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto file = dir.Write("prefs.json", R"({"coins":10})");
    Preferences prefs(file);
    ASSERT_TRUE(prefs.Load());
    prefs.SetInt("coins", 99);

    c.block(dir);
    const auto before = FilesIn(dir.path());
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.CountContaining({"save failed"}), 1);
    EXPECT_EQ(FilesIn(dir.path()), before);  // no temporary file left behind
    c.unblock(dir);
    EXPECT_EQ(dir.Read("prefs.json"), R"({"coins":10})");

    // Once the obstacle is gone the next save goes through.
    EXPECT_TRUE(prefs.Save());
    Preferences reread(file);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("coins"), 99);
  }
}

TEST(Preferences, SaveFailsCleanlyWhenTheDataFolderCannotBeMade) {
  TempDir dir;
  dir.Write("blocker", "a file, not a folder");
  Preferences prefs(dir.path() / "blocker" / "prefs.json");
  prefs.SetInt("x", 1);
  LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(dir.Read("blocker"), "a file, not a folder");
}

TEST(Preferences, DamagedFilesAreRenamedAsideWithTheirContentAndLogged) {
  struct Case {
    const char* what;
    const char* content;
  };
  const Case cases[] = {
      {"bad json", R"({"coins": 1,)"},
      {"empty file", ""},
      {"array", R"([1, 2, 3])"},
      {"string", R"("text")"},
      {"float value", R"({"coins": 1.5})"},
      {"bool value", R"({"ok": true})"},
      {"null value", R"({"ok": null})"},
      {"object value", R"({"ok": {"a": 1}})"},
      {"too big for int64", R"({"n": 18446744073709551615})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto file = dir.Write("prefs.json", c.content);
    Preferences prefs(file);
    LogCapture log;
    EXPECT_FALSE(prefs.Load());
    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_FALSE(fs::exists(file));

    const auto files = FilesIn(dir.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string backup = files[0].filename().string();
    EXPECT_EQ(backup.rfind("prefs.json.damaged-", 0), 0u) << backup;
    EXPECT_EQ(dir.Read(backup), c.content);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.CountContaining({"damaged", backup}), 1) << log.lines()[0].text;

    // The store works on: a save writes a fresh file beside the kept backup.
    prefs.SetInt("coins", 3);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
  }
}

// One key of a kind the store does not hold costs only that key: the rest of the player's
// settings load, and the untouched original is kept aside.
TEST(Preferences, AnUnreadableKeyIsSetAsideAloneAndTheOriginalKept) {
  TempDir dir;
  const std::string content = R"({"coins": 5, "music_volume": 0.5, "name": "x", "l": [1]})";
  const auto file = dir.Write("prefs.json", content);
  Preferences prefs(file);
  LogCapture log;
  EXPECT_FALSE(prefs.Load());
  EXPECT_EQ(prefs.GetInt("coins"), 5);
  EXPECT_EQ(prefs.GetString("name"), "x");
  EXPECT_FALSE(prefs.HasKey("music_volume"));
  EXPECT_FALSE(prefs.HasKey("l"));
  const auto files = FilesIn(dir.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(dir.Read(files[0].filename().string()), content);
  EXPECT_EQ(log.CountContaining({"'music_volume' (number)", "'l' (array)", "2 readable keys"}), 1);

  ASSERT_TRUE(prefs.Save());
  Preferences reread(file);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt("coins"), 5);
}

// Two stores saving the same file at once (two processes, or a tool beside the game) each write
// a temporary file of their own, so neither reports a failure that did not happen.
TEST(Preferences, ConcurrentSavesNeverFail) {
  TempDir dir;
  const auto file = dir.path() / "prefs.json";
  std::atomic<int> failures{0};
  auto saver = [&](int id) {
    Preferences prefs(file);
    for (int i = 0; i < 200; ++i) {
      prefs.SetInt("writer", id);
      prefs.SetInt("i", i);
      if (!prefs.Save()) ++failures;
    }
  };
  std::thread a(saver, 1);
  std::thread b(saver, 2);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  Preferences reread(file);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt("i"), 199);
  EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
}

TEST(Preferences, AReadOnlyLoadLeavesADamagedFileUntouched) {
  TempDir dir;
  const auto file = dir.Write("prefs.json", R"({"coins": 1,)");
  Preferences prefs(file);
  LogCapture log;
  EXPECT_FALSE(prefs.Load(Preferences::DamagedFile::LeaveInPlace));
  EXPECT_FALSE(prefs.HasKey("coins"));
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<fs::path>{file}));
  EXPECT_EQ(dir.Read("prefs.json"), R"({"coins": 1,)");
  EXPECT_EQ(log.CountContaining({"damaged", "leaving the file"}), 1);

  // A file left unread is never replaced by a save, not even by an explicit one.
  prefs.SetInt("coins", 7);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.CountContaining({"not saving over", "prefs.json"}), 1);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<fs::path>{file}));
  EXPECT_EQ(dir.Read("prefs.json"), R"({"coins": 1,)");

  // Once the file has been moved away by hand, saving works again.
  fs::rename(file, dir.path() / "kept.json");
  EXPECT_TRUE(prefs.Save());
  Preferences reread(file);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt("coins"), 7);
  EXPECT_EQ(dir.Read("kept.json"), R"({"coins": 1,)");
}

TEST(Preferences, SecondDamageOnTheSameSecondKeepsBothBackups) {
  TempDir dir;
  const auto file = dir.path() / "prefs.json";
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    dir.Write("prefs.json", "broken " + std::to_string(i));
    Preferences prefs(file);
    EXPECT_FALSE(prefs.Load());
  }
  const auto files = FilesIn(dir.path());
  ASSERT_EQ(files.size(), 2u);
  std::set<std::string> contents;
  for (const auto& f : files) contents.insert(dir.Read(f.filename().string()));
  EXPECT_EQ(contents, (std::set<std::string>{"broken 0", "broken 1"}));
}

TEST(Preferences, InMemoryStoreAndSharedInstallation) {
  Preferences memory;
  memory.SetString("k", "v");
  EXPECT_TRUE(memory.Save());
  EXPECT_TRUE(memory.Load());  // no file: loading clears to an empty store
  EXPECT_FALSE(memory.HasKey("k"));

  Preferences& fallback = Preferences::Shared();
  Preferences mine;
  Preferences::InstallShared(&mine);
  EXPECT_EQ(&Preferences::Shared(), &mine);
  Preferences::InstallShared(nullptr);
  EXPECT_EQ(&Preferences::Shared(), &fallback);
}

}  // namespace
