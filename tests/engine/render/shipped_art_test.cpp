// Every picture shipped in assets/ must load and show something, and every picture the game asks
// for by name must exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/picture_cache.h"
#include "engine/render/svg_rasterizer.h"

namespace engine {
namespace {

// Comes from a macro that the build has to define as a path; the pictures and the README are
// looked up below it.
const std::filesystem::path kAssets = TANKARENA_TEST_ASSETS;

// Walks both picture folders with their subfolders and collects the regular files whose extension
// is exactly ".svg". The order is whatever the directory iterator gives, so callers must not rest
// on it.
std::vector<std::filesystem::path> ShippedSvgs() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"Images", "Prefabs/BulletUI"}) {
    // The iterator's constructor throws on a missing folder. Skipping it means the result can be
    // short or empty, which a caller has to check for itself.
    if (!std::filesystem::exists(kAssets / folder)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kAssets / folder)) {
      if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    }
  }
  return files;
}

TEST(RenderShippedArtTest, EverySvgRasterisesWithVisiblePixels) {
  const auto files = ShippedSvgs();
  // With a wrong assets path the list would be empty and the loop below would pass without looking
  // at one picture; at least 91 files are needed to go on.
  ASSERT_GT(files.size(), 90u);
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // 32 pixels per unit turns a 100 x 100 document into 32 x 32 pixels, few enough to scan one by
    // one. The file name is passed so that the error text can name the picture.
    RasterizedSvg r = RasterizeSvg(text.str(), 32.0f, file.filename().string());
    ASSERT_TRUE(r.surface) << r.error;
    // Sizes are in units, 100 document units to one, so a picture must be more than 5 document
    // units wide and high.
    EXPECT_GT(r.size.x, 0.05f) << file;
    EXPECT_GT(r.size.y, 0.05f) << file;
    EXPECT_TRUE(r.pivot.x >= 0.0f && r.pivot.x <= 1.0f && r.pivot.y >= 0.0f && r.pivot.y <= 1.0f)
        << file;
    int opaque = 0;
    for (int y = 0; y < r.surface->h; ++y) {
      // The pitch is in bytes and may exceed four times the width, so the row is found on a byte
      // pointer before the cast to pixels.
      const auto* row = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(r.surface->pixels) + y * r.surface->pitch);
      // The top byte of a pixel is its alpha. Alpha 128 does not count and 129 does, so a picture
      // made only of faint pixels is reported as blank.
      for (int x = 0; x < r.surface->w; ++x) opaque += (row[x] >> 24) > 128 ? 1 : 0;
    }
    EXPECT_GT(opaque, 0) << file << " is blank";
  }
}

TEST(RenderShippedArtTest, PicturesTheGameNamesExist) {
  std::vector<std::string> names;
  for (int id = 1; id <= 6; ++id) {
    const std::string n = std::to_string(id);
    names.push_back("Images/Tank/" + n);      // garage and result pictures
    names.push_back("Images/Ch/trail_" + n);  // track marks
    names.push_back("Images/Tanks/hull_" + n);
    names.push_back("Images/Tanks/turret_" + n);
    names.push_back("Images/Buffers/buffer_" + n);
  }
  // Both ends are included: bullet_icon_1 to bullet_icon_24.
  for (int i = 1; i <= 24; ++i)
    names.push_back("Prefabs/BulletUI/bullet_icon_" + std::to_string(i));
  for (const char* n : {"Images/Explosions/boom_19",
                        "Images/Explosions/boom_30",
                        "Images/Explosions/boom_31",
                        "Images/Boxes/crate",
                        "Images/Boxes/crate_cracked",
                        "Images/Boxes/bee_box",
                        "Images/Boxes/medbox_1",
                        "Images/Boxes/speed_box",
                        "Images/Boxes/atkspd_box",
                        "Images/Boxes/atkrange_box",
                        "Images/Boxes/dubble_box",
                        "Images/Planes/plane_1",
                        "Images/Planes/plane_2",
                        "Images/Planes/plane_3",
                        "Images/Planes/parachute",
                        "Images/Common/aim_line",
                        "Images/Common/aim_head",
                        "Images/Common/crown",
                        "Images/Common/player_marker",
                        "Images/b12",
                        "Images/b24",
                        "Images/Bullets/shell_s",
                        "Images/Bullets/pierce_s",
                        "Images/Bullets/rocket_s",
                        "Images/Bullets/missile"}) {
    names.push_back(n);
  }
  const PictureResolver resolve = FolderResolver(kAssets);
  // Names are relative to the assets folder and carry no extension, which is handed over
  // separately. EXPECT lets one run report all the missing names.
  for (const std::string& n : names) EXPECT_TRUE(resolve(n, ".svg")) << n;
}

TEST(RenderShippedArtTest, ReadmeListsEveryPicture) {
  std::ifstream in(kAssets / "Images/README.md");
  ASSERT_TRUE(in) << "assets/Images/README.md is missing";
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  for (const auto& file : ShippedSvgs()) {
    // The README is searched for the path without its extension: Images/Boxes/crate.svg is looked
    // up as "Images/Boxes/crate".
    const std::string rel = std::filesystem::relative(file, kAssets).replace_extension().string();
    EXPECT_NE(readme.find(rel), std::string::npos) << rel << " is not in the README";
  }
}

}  // namespace
}  // namespace engine
