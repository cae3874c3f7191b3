/*
 * Checks how resource names turn into files below a root folder and how loaded contents are shared
 * through a cache. Most tests fill a temporary folder first and then point a fresh Resources
 * object at it, so cached entries and files don't carry over from one test to the next. Lookups
 * report a missing or refused name as null or nullopt, while broken JSON raises an error.
 */
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "engine/core/error.h"
#include "engine/core/log_capture.h"

namespace {

using engine::Resources;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(Resources, TextExtensionsAreTriedInOrder) {
  TempDir dir;
  dir.Write("Data/both.json", "json wins");
  dir.Write("Data/both.txt", "txt loses");
  dir.Write("Data/notes.txt", "txt");
  dir.Write("Data/blob.bytes", "bytes");
  dir.Write("Data/plain", "no extension");
  dir.Write("Data/folder.json/inner", "a folder named like a file");
  Resources resources(dir.path());

  struct Case {
    const char* path;
    const char* expected;  // null: not found
  };
  // "Data/both" has two candidates and .json wins over .txt. "Data/both.txt" already names its
  // file, so it loads as given. "Data/folder" matches folder.json by name, but that is a directory
  // and must count as not found.
  const Case cases[] = {{"Data/both", "json wins"},     {"Data/notes", "txt"},
                        {"Data/blob", "bytes"},         {"Data/plain", "no extension"},
                        {"Data/both.txt", "txt loses"}, {"Data/missing", nullptr},
                        {"Data/folder", nullptr},       {"Data", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto text = resources.LoadText(c.path);
    if (c.expected == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(*text, c.expected);
    }
  }
  // Resolve tries just the extensions passed in, so the .json file that wins for LoadText plays no
  // part here.
  EXPECT_EQ(resources.Resolve("Data/both", {".txt"}), dir.path() / "Data/both.txt");
  EXPECT_EQ(resources.Resolve("Data/both", {".png"}), std::nullopt);
}

TEST(Resources, PathsThatLeaveTheAssetFolderAreRefused) {
  TempDir dir;
  dir.Write("assets/Data/ok.json", "{}");
  dir.Write("secret.txt", "outside");
  Resources resources(dir.path() / "assets");
  // secret.txt really exists one level above the root, so a null for "../secret" can't be blamed
  // on a missing file. The list also covers absolute paths, backslashes used as separators and the
  // empty name.
  const std::string refused[] = {"../secret",
                                 "Data/../../secret",
                                 "..",
                                 "/etc/passwd",
                                 (dir.path() / "secret").string(),
                                 "Data\\..\\..\\secret",
                                 ""};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    // A new capture for each path, so a "refused" line logged for an earlier path can't satisfy
    // the check for this one.
    LogCapture log;
    EXPECT_EQ(resources.LoadText(path), nullptr);
    EXPECT_EQ(resources.Resolve(path, {".txt", ""}), std::nullopt);
    EXPECT_GE(log.CountContaining({"refused"}), 1);
  }
  // Dots inside names are fine, and so is a resource that only names the folder's files.
  dir.Write("assets/Data/v1..2.txt", "dots");
  // A check that merely searched the name for ".." would wrongly refuse this one.
  EXPECT_NE(resources.LoadText("Data/v1..2"), nullptr);
  EXPECT_NE(resources.LoadJson("Data/ok"), nullptr);
}

TEST(Resources, JsonKeepsKeyOrderAndMalformedJsonNamesTheResource) {
  TempDir dir;
  dir.Write("Data/tank1.json", R"({"zeta": 1, "alpha": 2, "mid": 3})");
  dir.Write("Data/broken.json", R"({"zeta": 1,,})");
  Resources resources(dir.path());

  auto doc = resources.LoadJson("Data/tank1");
  ASSERT_NE(doc, nullptr);
  // The keys are written in an order that is not alphabetical; a container that sorts them would
  // give alpha, mid, zeta.
  std::vector<std::string> keys;
  for (const auto& item : doc->items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(resources.LoadJson("Data/none"), nullptr);

  try {
    resources.LoadJson("Data/broken");
    FAIL() << "malformed JSON must raise";
  } catch (const engine::Error& error) {
    const std::string message = error.what();
    // rfind with position 0 matches at the very start only, so the message must begin with the
    // resource name.
    EXPECT_EQ(message.rfind("Resource 'Data/broken': ", 0), 0u) << message;
    EXPECT_NE(message.find("parse error"), std::string::npos) << message;
  }
}

TEST(Resources, CacheHandsOutOneCopyAndReleaseUnusedDropsOnlyUnheldEntries) {
  TempDir dir;
  dir.Write("a.txt", "A");
  dir.Write("b.json", R"({"b": 1})");
  dir.Write("c.txt", "C");
  Resources resources(dir.path());

  auto a = resources.LoadText("a");
  EXPECT_EQ(resources.LoadText("a"), a);  // cached: the same object
  auto b = resources.LoadJson("b");
  resources.LoadText("c");  // nobody keeps it
  // The unheld "c" still counts: dropping the last handle does not evict an entry, ReleaseUnused
  // does.
  EXPECT_EQ(resources.cachedCount(), 3u);

  resources.ReleaseUnused();
  EXPECT_EQ(resources.cachedCount(), 2u);
  // A changed file is seen only after its cached copy was released.
  dir.Write("a.txt", "A2");
  EXPECT_EQ(*resources.LoadText("a"), "A");
  a.reset();
  b.reset();
  resources.ReleaseUnused();
  EXPECT_EQ(resources.cachedCount(), 0u);
  EXPECT_EQ(*resources.LoadText("a"), "A2");
}

TEST(Resources, ShippedTablesLoad) {
  Resources resources(TANKARENA_TEST_ASSETS);
  for (const char* table : {"Data/tank1", "Data/bullet1", "Data/shop", "Data/task"}) {
    SCOPED_TRACE(table);
    // A table that is absent is skipped, but one that is present must parse.
    if (!resources.ResolveText(table)) continue;  // tables land one at a time
    EXPECT_NE(resources.LoadJson(table), nullptr);
  }
}

TEST(Resources, SharedInstallation) {
  Resources& fallback = Resources::Shared();
  Resources mine("somewhere");
  Resources::InstallShared(&mine);
  EXPECT_EQ(&Resources::Shared(), &mine);
  // Must happen before mine goes out of scope, or Shared would keep referring to a destroyed
  // local. Null brings back the same fallback object as before.
  Resources::InstallShared(nullptr);
  EXPECT_EQ(&Resources::Shared(), &fallback);
}

}  // namespace
