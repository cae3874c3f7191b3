// Relations keep children in place on a resized component; the root's content scale fits a
// design size to any screen.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/error.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_root.h"

namespace engine {
namespace {

// A 200 x 100 panel with one child per relation, each 20 x 10 at (90, 45) (the centre).
nlohmann::ordered_json PanelPackage() {
  auto child = [](const char* name, const char* x, const char* y) {
    return nlohmann::ordered_json{{"type", "graph"}, {"name", name},   {"x", 90},
                                  {"y", 45},        {"width", 20},    {"height", 10},
                                  {"relation", {{"x", x}, {"y", y}}}};
  };
  return {{"name", "rel"},
          {"components",
           {{"Panel",
             {{"width", 200},
              {"height", 100},
              {"children",
               {child("tl", "left", "top"), child("c", "center", "middle"),
                child("br", "right", "bottom"), child("wide", "stretch", "stretch")}}}}}}};
}

class RelationTest : public ::testing::Test {
 protected:
  void SetUp() override { UIPackage::AddPackage(PanelPackage(), "rel"); }
  void TearDown() override { UIPackage::RemoveAllPackages(); }
};

TEST_F(RelationTest, ChildrenFollowTheirRelationsWhenTheParentGrowsOrShrinks) {
  struct Case {
    const char* child;
    float x, y, w, h;  // after the panel went from 200 x 100 to 300 x 60
  };
  const Case cases[] = {
      {"tl", 90, 45, 20, 10},
      {"c", 140, 25, 20, 10},
      {"br", 190, 5, 20, 10},
      {"wide", 90, 45, 120, 0},  // 10 - 40 is taken as 0
  };
  auto panel = UIPackage::CreateObject("rel", "Panel");
  panel->SetSize(300, 60);
  for (const Case& c : cases) {
    const UIElement* e = panel->GetChild(c.child);
    ASSERT_NE(e, nullptr) << c.child;
    EXPECT_FLOAT_EQ(e->x(), c.x) << c.child;
    EXPECT_FLOAT_EQ(e->y(), c.y) << c.child;
    EXPECT_FLOAT_EQ(e->width(), c.w) << c.child;
    EXPECT_FLOAT_EQ(e->height(), c.h) << c.child;
  }
  // Back to the design size: everything is where it was.
  panel->SetSize(200, 100);
  EXPECT_FLOAT_EQ(panel->GetChild("br")->x(), 90);
  EXPECT_FLOAT_EQ(panel->GetChild("c")->y(), 45);
}

TEST_F(RelationTest, AnUnknownRelationFailsTheLoadNamingThePlace) {
  auto bad = PanelPackage();
  bad["name"] = "bad";
  bad["components"]["Panel"]["children"][1]["relation"]["x"] = "middle";
  try {
    UIPackage::AddPackage(bad, "bad");
    FAIL() << "loaded";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("'c'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("middle"), std::string::npos) << e.what();
  }
  EXPECT_EQ(UIPackage::GetByName("bad"), nullptr);
}

TEST_F(RelationTest, TheRootFitsTheDesignSizeAndFullScreenComponentsFollowIt) {
  struct Case {
    int w, h;
    float scale, uiW, uiH;
  };
  const Case cases[] = {
      {1280, 720, 1.0f, 1280, 720},  {1920, 1080, 1.5f, 1280, 720},
      {1024, 768, 0.8f, 1280, 960},  {844, 390, 390.0f / 720.0f, 844.0f * 720.0f / 390.0f, 720},
  };
  UIRoot root(1280, 720);
  root.SetDesignSize(1280, 720);
  auto panel = UIPackage::CreateObject("rel", "Panel");
  panel->MakeFullScreen();
  root.AddChild(panel);
  for (const Case& c : cases) {
    root.SetScreenSize(c.w, c.h);
    EXPECT_FLOAT_EQ(root.contentScale(), c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(root.width(), c.uiW, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(root.height(), c.uiH, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(panel->width(), c.uiW, 1e-3) << c.w << "x" << c.h;
    // The bottom-right child keeps its 90 x 45 margin to the corner.
    const UIElement* br = panel->GetChild("br");
    EXPECT_NEAR(panel->width() - br->x(), 110, 1e-2) << c.w << "x" << c.h;
    EXPECT_NEAR(panel->height() - br->y(), 55, 1e-2) << c.w << "x" << c.h;
  }
  // A phone-sized window with a readable minimum: the scale stops at 0.7 and the UI size falls
  // below the design height.
  root.SetDesignSize(1280, 720, 0.7f);
  root.SetScreenSize(844, 390);
  EXPECT_FLOAT_EQ(root.contentScale(), 0.7f);
  EXPECT_NEAR(root.height(), 390 / 0.7f, 1e-3);
  EXPECT_NEAR(panel->height() - panel->GetChild("br")->y(), 55, 1e-2);
  root.SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(root.contentScale(), 1.5f) << "the minimum only lifts small scales";
}

TEST_F(RelationTest, HitsAreFoundInUIPixelsUnderTheContentScale) {
  UIRoot root(1920, 1080);
  root.SetDesignSize(1280, 720);  // scale 1.5
  auto panel = UIPackage::CreateObject("rel", "Panel");
  for (const auto& child : panel->children()) child->SetTouchable(false);
  auto* c = panel->GetChild("c");
  c->SetTouchable(true);
  root.AddChild(panel);
  // "c" covers UI pixels (90..110, 45..55): screen pixels (135..165, 67.5..82.5).
  EXPECT_EQ(root.HitTest({150, 75}), c);
  EXPECT_EQ(root.HitTest({100, 50}), nullptr);
  EXPECT_EQ(root.ScreenToUI({150, 75}), (Vector2{100, 50}));
}

}  // namespace
}  // namespace engine
