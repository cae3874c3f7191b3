/*
 * Checks how a font name is turned into a file: through Fonts/fonts.json under the resource root,
 * or to a fixed fallback when that map gives no usable file.
 */
#include "game/screens/ui_font.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/temp_dir.h"
#include "engine/core/resources.h"

namespace {

TEST(UIFontTest, TheDefaultNameMapsToTheShippedCondensedFont) {
  engine::Resources resources(TANKARENA_TEST_ASSETS);
  EXPECT_EQ(UIFontFile(resources, kDefaultUIFont).filename(), "RobotoCondensed-Bold.ttf");
}

TEST(UIFontTest, BadMapsFallBackToTheShippedFont) {
  struct Case {
    const char* what;
    const char* map;  // null: no map file
  };
  const Case cases[] = {
      {"no map", nullptr},
      {"broken map", "{\"MagistralBlackC\": "},
      {"name not mapped", "{\"Other\": \"x.ttf\"}"},
      {"missing file", "{\"MagistralBlackC\": \"Nope.ttf\"}"},
      {"outside the folder", "{\"MagistralBlackC\": \"../Data/tank1.json\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder per case, so a map written by one case cannot serve the next.
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Fonts");
    // The temporary stream closes at the end of this statement, so the map is on disk before it is
    // looked up.
    if (c.map != nullptr) std::ofstream(dir.path() / "Fonts" / "fonts.json") << c.map;
    engine::Resources resources(dir.path());
    EXPECT_EQ(UIFontFile(resources, kDefaultUIFont), dir.path() / "Fonts" / "DejaVuSans-Bold.ttf");
  }
}

}  // namespace
