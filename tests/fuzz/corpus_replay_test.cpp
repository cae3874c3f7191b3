/*
 * Replays stored fuzz inputs through the loaders as an ordinary test, without a fuzzing engine. A
 * table pairs a folder name with an entry function; the test reads the files in that folder under
 * both corpus and regressions as raw bytes, hands them to the entry and expects 0 back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

struct Target {
  const char* name;
  Entry entry;
};

const Target kTargets[] = {
    {"preferences", FuzzPreferences}, {"profile", FuzzProfile},   {"tables", FuzzTables},
    {"template", FuzzTemplate},       {"skeleton", FuzzSkeleton}, {"ui_package", FuzzUiPackage},
    {"ad_config", FuzzAdConfig},      {"ad_answer", FuzzAdAnswer}, {"settings", FuzzSettings},
};

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception, so a target may lack a regressions folder.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

// Every seed and every input a fuzzer once crashed on goes through its loader again: a finding
// that comes back fails here (or crashes this program, which fails it too).
TEST(FuzzCorpus, EverySeedAndPastFindingLoadsWithoutFault) {
  const fs::path root = TANKARENA_FUZZ_DIR;
  for (const auto& target : kTargets) {
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
      for (const auto& file : FilesUnder(root / kind / target.name)) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
        ++inputs;
      }
    }
    // Without this count a misspelled or empty folder would pass unnoticed.
    EXPECT_GT(inputs, 0) << "no seed corpus for " << target.name;
  }
}

}  // namespace
