// The package the round screens are built from has every component and element they look up,
// and it loads at every window size the game runs in.

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_root.h"

namespace {

// Creates each component and resolves the paths listed for it. A dotted path such as
// n144.n0.skillButton1 goes down through nested components. The checks are EXPECTs that print
// component and path, so one run reports all the missing elements instead of stopping at the
// first.
TEST(RoundScreenPackage, EveryComponentHasTheElementsItsScreenLooksUp) {
  struct Case {
    const char* component;
    std::vector<const char*> elements;
  };
  const std::vector<const char*> hud = {"n26", "n27", "n28", "n104", "n124", "n108", "n55", "n80"};
  // Both HUD layouts share the names in hud. The list is taken by value, so the shared names are
  // appended to a copy that belongs to the case.
  auto with = [&hud](std::vector<const char*> more) {
    more.insert(more.end(), hud.begin(), hud.end());
    return more;
  };
  // An empty list, as for Component8, means the component is only created and no element is looked
  // up.
  const Case cases[] = {
      {"youxi caozuo", with({"n132", "n140"})},
      {"youxi caozuo_dld",
       with({"n145", "n144", "n144.n0", "n144.n0.skillButton1", "n144.n0.skillButton2",
             "n144.n0.skillButton3", "lifeTxt"})},
      {"rankItem", {"n0", "n2", "n4", "n5"}},
      {"toolItem", {"n0", "n1"}},
      {"FireButtons", {"attackImage", "attackImage.buttonPer", "attackImage1",
                       "attackImage1.buttonPer1"}},
      {"Time gameove", {"n1", "n2", "n3", "n3.n0"}},
      {"first blood", {"n1", "n2"}},
      {"kill_m", {"n2", "n3"}},
      {"jinbizuanshi", {"n1"}},
      {"jiesuan_levelup_new",
       {"n6", "n7", "n23.n13", "n17", "n18", "n22", "n23", "n25", "n25.n0", "n27", "n28", "n28.n3",
        "n28.n4"}},
      {"Component8", {}},
      {"Loading_8", {"d1", "d2", "d3"}},
      {"youxiduanwang", {}},
  };
  engine::Resources resources(TANKARENA_TEST_ASSETS);
  // Packages are registered globally, so the ones another test left behind are removed first, and
  // this test removes its own at the end.
  engine::UIPackage::RemoveAllPackages();
  engine::UIPackage::AddPackage(resources, "caozuo");
  for (const Case& c : cases) {
    auto comp = engine::UIPackage::CreateObject("caozuo", c.component);
    for (const char* e : c.elements) {
      EXPECT_NE(comp->GetChildByPath(e), nullptr) << c.component << ": " << e;
    }
  }
  // Transitions the screens play.
  auto time = engine::UIPackage::CreateObject("caozuo", "Time gameove");
  EXPECT_NE(time->GetTransition("t0"), nullptr);
  // The nested n3 has its own t0, separate from the t0 of the component around it, so both are
  // checked.
  EXPECT_NE(time->GetChild("n3")->AsComponent()->GetTransition("t0"), nullptr);
  EXPECT_NE(engine::UIPackage::CreateObject("caozuo", "Loading_8")->GetTransition("t0"), nullptr);
  EXPECT_NE(engine::UIPackage::CreateObject("caozuo", "first blood")->GetTransition("t0"), nullptr);
  // Pictures reached by package-id URLs.
  for (const char* url : {"ui://48zcuii6w9xtl", "ui://48zcuii6atpjwyca", "ui://48zcuii6t998wygn",
                          "ui://48zcuii6t998wygo", "ui://48zcuii6t998wygp", "ui://48zcuii6t998wygq",
                          "ui://48zcuii6spx8wy8r", "ui://caozuo/jn0001", "ui://caozuo/jn0006",
                          "ui://caozuo/ph-4", "ui://caozuo/6", "ui://caozuo/buff_z_atkspd"}) {
    EXPECT_NE(engine::UIPackage::GetItemByURL(url), nullptr) << url;
  }
  engine::UIPackage::RemoveAllPackages();
}

TEST(RoundScreenPackage, HudPanelsStayOnScreenAtEveryWindowSize) {
  struct Case {
    int w, h;
    float minScale;
  };
  // Against the 1280 x 720 design, 844 x 390 fits at about 0.54, which is below the 0.7 given as
  // minimum scale, while 1024 x 768 fits at 0.8, above it. Both sides of the limit are therefore
  // tried, along with runs where it is 0.
  const Case cases[] = {{1280, 720, 0.0f}, {1920, 1080, 0.0f}, {1024, 768, 0.0f},
                        {844, 390, 0.0f},  {844, 390, 0.7f},   {1024, 768, 0.7f}};
  engine::Resources resources(TANKARENA_TEST_ASSETS);
  engine::UIPackage::RemoveAllPackages();
  engine::UIPackage::AddPackage(resources, "caozuo");
  for (const Case& c : cases) {
    engine::UIRoot root(c.w, c.h);
    root.SetDesignSize(1280, 720, c.minScale);
    auto hud = engine::UIPackage::CreateObject("caozuo", "youxi caozuo");
    hud->MakeFullScreen();
    root.AddChild(hud);
    for (const auto& child : hud->children()) {
      // The two opposite corners of each panel are converted to root coordinates, and so are
      // compared with the root's own width and height, not with the window's pixels. Half a unit
      // is allowed on the far edges for rounding.
      const engine::Vector2 a = child->LocalToRoot({0, 0});
      const engine::Vector2 b = child->LocalToRoot(child->size());
      EXPECT_GE(a.x, 0.0f) << c.w << "x" << c.h << " " << child->name();
      EXPECT_GE(a.y, 0.0f) << c.w << "x" << c.h << " " << child->name();
      EXPECT_LE(b.x, root.width() + 0.5f) << c.w << "x" << c.h << " " << child->name();
      EXPECT_LE(b.y, root.height() + 0.5f) << c.w << "x" << c.h << " " << child->name();
    }
    // The leaderboard keeps to the right edge, the player's panel to the left.
    EXPECT_NEAR(root.width() - hud->GetChild("rankBg")->x(), 1280 - 904, 0.5f);
    // This x stays at 12 whatever the width, whereas rankBg keeps 1280 - 904 = 376 units from the
    // right edge and so moves with it.
    EXPECT_FLOAT_EQ(hud->GetChild("infoBg")->x(), 12.0f);
    // The clock's x is its left side, and adding 110 must land on the middle of the root: for a
    // width of 1280 that means an x of 530.
    EXPECT_NEAR(hud->GetChild("n132")->x() + 110.0f, root.width() / 2, 0.5f) << "clock centred";
  }
  engine::UIPackage::RemoveAllPackages();
}

}  // namespace
