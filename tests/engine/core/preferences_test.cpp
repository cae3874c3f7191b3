#include "engine/core/preferences.h"

#include <gtest/gtest.h>

#include <limits>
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
  // Left over from a save that crashed before its rename.
  dir.Write("prefs.json.tmp", "half writ");

  Preferences prefs(file);
  ASSERT_TRUE(prefs.Load());
  prefs.SetInt("coins", 11);
  ASSERT_TRUE(prefs.Save());

  EXPECT_EQ(dir.Read("old-view.json"), R"({"coins":10})");
  EXPECT_FALSE(fs::equivalent(file, dir.path() / "old-view.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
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
      {"the temporary path is a folder",
       [](const TempDir& d) { fs::create_directory(d.path() / "prefs.json.tmp"); },
       [](const TempDir& d) { fs::remove(d.path() / "prefs.json.tmp"); }},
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
