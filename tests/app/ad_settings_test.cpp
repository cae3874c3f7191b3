/*
 * Checks how the advertisement settings are resolved from settings.json and the command line. Each
 * row gets a fresh folder, so no file carries over from the row before. A bad file only costs
 * warnings and leaves the defaults, while a bad option makes the call fail.
 */
#include "ad_settings.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace {

TEST(AdSettingsTest, TheFileThenTheCommandLine) {
  struct Case {
    const char* name;
    const char* file;  // null: no settings.json
    std::optional<std::string> server;
    std::optional<double> fill;
    bool ok;
    std::string wantServer;
    double wantFill;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"no file", nullptr, {}, {}, true, "", 1.0, 0},
      {"both keys", R"({"adServer":"https://ads.example.com","adSim":{"fill":0.25}})", {}, {},
       true, "https://ads.example.com", 0.25, 0},
      {"the options win", R"({"adServer":"https://a.example.com","adSim":{"fill":0.25}})",
       std::string("http://127.0.0.1:9000"), 0.5, true, "http://127.0.0.1:9000", 0.5, 0},
      {"damaged file", R"({"adServer": )", {}, {}, true, "", 1.0, 1},
      {"not an object", R"(["https://ads.example.com"])", {}, {}, true, "", 1.0, 1},
      {"plain http elsewhere", R"({"adServer":"http://ads.example.com"})", {}, {}, true, "", 1.0, 1},
      {"wrong types", R"({"adServer":5,"adSim":{"fill":"all"}})", {}, {}, true, "", 1.0, 2},
      {"a refused option", nullptr, std::string("http://ads.example.com"), {}, false, "", 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    if (c.file != nullptr) dir.Write("settings.json", c.file);
    AdSettings out;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_EQ(ResolveAdSettings(dir.path(), c.server, c.fill, out, warnings, error), c.ok);
    EXPECT_EQ(warnings.size(), c.warnings);
    // Each warning has to name the file it complains about.
    for (const auto& w : warnings) EXPECT_NE(w.find("settings.json"), std::string::npos) << w;
    // After a refusal only the error text is checked, not the settings.
    if (!c.ok) {
      EXPECT_NE(error.find("--ad-server"), std::string::npos);
      continue;
    }
    EXPECT_EQ(out.adServer, c.wantServer);
    EXPECT_DOUBLE_EQ(out.sim.unity.fill, c.wantFill);
  }
}

}  // namespace
