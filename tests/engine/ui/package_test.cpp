/*
 * Checks how UI packages are loaded, how their items are found and how objects are built from
 * them. The first four tests run on the fixture's "sample" package and its "Main" component,
 * covering typed child access, URLs, searches and repeated loading. The rest load small or damaged
 * packages of their own and look at the Error text, which has to name the package and the place of
 * the mistake. Packages sit in a registry shared through static UIPackage calls, so a failed load
 * must leave no entry there, and tests that add packages clear it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text_input.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using UIPackageTest = UIFixture;

TEST_F(UIPackageTest, BuildsTheNamedTreeWithTypedAccess) {
  EXPECT_EQ(main->width(), 400.0f);
  EXPECT_EQ(main->height(), 300.0f);
  EXPECT_NE(main->GetChild("pic")->AsImage(), nullptr);
  EXPECT_EQ(main->GetChild("pic")->AsImage()->picture(), "UI/sample/red");
  EXPECT_EQ(main->GetChild("label")->AsText()->text(), "HELLO");
  // A typed accessor used on another kind of element gives null instead of throwing, so callers
  // can probe a child's type with it.
  EXPECT_EQ(main->GetChild("label")->AsButton(), nullptr);
  EXPECT_EQ(main->GetChild("nick")->AsTextInput()->maxLength(), 12);
  EXPECT_NE(main->GetChild("bar")->AsProgressBar(), nullptr);
  EXPECT_NE(main->GetChild("bg")->AsGraph(), nullptr);
  EXPECT_EQ(main->GetChild("nope"), nullptr);

  // A button takes its referenced component's children and its own title.
  UIButton& ok = Button("ok");
  EXPECT_EQ(ok.title(), "OK");
  EXPECT_EQ(ok.GetChild("title")->AsText()->text(), "OK");
  EXPECT_EQ(ok.width(), 120.0f) << "the element's size overrides the component's";
  EXPECT_EQ(Button("tab0").width(), 100.0f) << "without its own size it keeps the component's";

  // Paths descend through components; a path through a leaf finds nothing.
  UIElement* inner = main->GetChildByPath("panel.inner.title");
  ASSERT_NE(inner, nullptr);
  // The path's last part is the element returned and the part before it is its direct parent, so
  // "panel.inner.title" yields a title whose parent is "inner".
  EXPECT_EQ(inner->parent()->name(), "inner");
  EXPECT_EQ(main->GetChildByPath("label.title"), nullptr);
  EXPECT_EQ(main->GetChildByPath("panel.none"), nullptr);

  // Each CreateObject is a fresh tree.
  auto other = UIPackage::CreateObject("sample", "Main");
  // Both trees are alive here, so different addresses prove that the two "ok" buttons are separate
  // objects.
  EXPECT_NE(other->GetChild("ok"), main->GetChild("ok"));
}

TEST_F(UIPackageTest, UrlsResolveByNameByIdAndAsResourcePaths) {
  const UIPackageItem* byName = UIPackage::GetItemByURL("ui://sample/red");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->picture, "UI/sample/red");
  EXPECT_EQ(UIPackage::GetItemByURL("ui://s4mp1e00r3d00001"), byName);
  EXPECT_EQ(UIPackage::GetItemByURL("ui://s4mp1e00c4rd0001")->kind, UIPackageItemKind::Component);
  EXPECT_EQ(UIPackage::GetItemByURL("ui://sample/none"), nullptr);
  EXPECT_EQ(UIPackage::GetItemByURL("ui://other/red"), nullptr);
  EXPECT_EQ(UIPackage::GetItemByURL("UI/sample/red"), nullptr);

  // The loader goes through its states in order on one object, since each step also checks that
  // the previous content is gone. It holds either a picture path or a component, and setting one
  // kind empties the other.
  UILoader& icon = *main->GetChild("icon")->AsLoader();
  EXPECT_EQ(icon.picturePath(), "UI/sample/blue");

  icon.SetUrl("Images/Tank/3");
  EXPECT_EQ(icon.picturePath(), "Images/Tank/3");
  EXPECT_EQ(icon.component(), nullptr);

  icon.SetUrl("ui://s4mp1e00c4rd0001");
  EXPECT_EQ(icon.picturePath(), "");
  ASSERT_NE(icon.component(), nullptr);
  EXPECT_NE(icon.component()->GetChild("holder")->AsGraph(), nullptr);
  // The raw pointer is kept to show that setting the same URL again does not rebuild the
  // component, which would discard any state held inside it.
  UIComponent* card = icon.component();
  icon.SetUrl("ui://s4mp1e00c4rd0001");
  EXPECT_EQ(icon.component(), card) << "the same URL keeps its content";

  // A URL that resolves to nothing clears the loader; the card shown before must not stay.
  icon.SetUrl("ui://sample/missing");
  EXPECT_EQ(icon.picturePath(), "");
  EXPECT_EQ(icon.component(), nullptr);
}

TEST_F(UIPackageTest, FindsDescendantsAndBuildsElementsFromUrls) {
  // Depth first in child order: "title" is first met inside "ok", not "tab0".
  UIElement* title = main->FindDescendant("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->parent()->name(), "ok");
  EXPECT_EQ(main->FindDescendant("inner"), main->GetChildByPath("panel.inner"));
  // "inner" is not hidden itself, its parent "panel" is. With true as the second argument the
  // search leaves out what lies under a hidden component, so the same name that was found a moment
  // ago now gives null.
  main->GetChild("panel")->SetVisible(false);
  EXPECT_EQ(main->FindDescendant("inner", true), nullptr);
  EXPECT_EQ(main->FindDescendant("nothing"), nullptr);

  // On screen: shown all the way up to a root.
  UIElement& ok = Button("ok");
  EXPECT_TRUE(ok.onScreen());
  // The controller's page hides "onFirst" here without any call to its own SetVisible, and
  // onScreen() has to take that into account too.
  main->GetController("tabs")->SetSelectedIndex(1);
  EXPECT_FALSE(main->GetChild("onFirst")->onScreen());
  main->SetVisible(false);
  EXPECT_FALSE(ok.onScreen());
  // Visibility is restored before the removal, so the last check can fail the on-screen test for
  // one reason alone: the missing root. The fixture's main pointer still owns the screen, which
  // keeps the reference to "ok" valid.
  main->SetVisible(true);
  main->RemoveFromParent();
  EXPECT_FALSE(ok.onScreen()) << "not under a root";

  // A picture item becomes an image (the full-screen mask's way), a component item a component.
  auto mask = UIPackage::CreateObjectFromURL("ui://sample/red");
  ASSERT_NE(mask, nullptr);
  ASSERT_NE(mask->AsImage(), nullptr);
  EXPECT_EQ(mask->AsImage()->picture(), "UI/sample/red");
  auto card = UIPackage::CreateObjectFromURL("ui://s4mp1e00c4rd0001");
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->AsComponent()->GetChild("holder"), nullptr);
  // An unresolved URL gives null here, whereas CreateObject with an unknown package or component
  // name throws.
  EXPECT_EQ(UIPackage::CreateObjectFromURL("ui://sample/none"), nullptr);
}

TEST_F(UIPackageTest, AddingAPackageTwiceReturnsTheLoadedOne) {
  UIPackage* loaded = UIPackage::GetByName("sample");
  // The addresses are compared because an equal but reloaded package would leave earlier pointers
  // to it dangling.
  EXPECT_EQ(&UIPackage::AddPackage(*resources, "sample"), loaded);
  EXPECT_EQ(UIPackage::GetById("s4mp1e00"), loaded);
  EXPECT_THROW(UIPackage::CreateObject("sample", "Nothing"), Error);
  EXPECT_THROW(UIPackage::CreateObject("absent", "Main"), Error);
}

// One faulty package. The label is used just in failure output, and every string in mentions has
// to occur somewhere in the error message.
struct BrokenCase {
  const char* what;
  const char* components;  // the "components" object of package "bad"
  std::vector<std::string> mentions;
};

class UIPackageErrorTest : public ::testing::TestWithParam<BrokenCase> {
 protected:
  // Clears the registry even if a case loaded by mistake, so that "bad" cannot carry over into the
  // next case.
  void TearDown() override { UIPackage::RemoveAllPackages(); }
};

// Name and items are the same in each case and only the components text varies, which ties the
// error to that text. The in-memory overload of AddPackage is used, so no files are involved.
TEST_P(UIPackageErrorTest, NamesThePackageAndThePlace) {
  const BrokenCase& c = GetParam();
  nlohmann::ordered_json json;
  json["name"] = "bad";
  json["items"] = nlohmann::ordered_json::parse(R"({"dot": {"picture": "UI/sample/red"}})");
  json["components"] = nlohmann::ordered_json::parse(c.components);
  try {
    UIPackage::AddPackage(json, "bad");
    // FAIL() returns from the test body, so the registry check at the end is reached only after an
    // Error was caught.
    FAIL() << c.what << ": no error";
  } catch (const Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("UI package 'bad'"), std::string::npos) << message;
    for (const std::string& m : c.mentions) {
      // A non-fatal check, so one run reports all the missing fragments of a message.
      EXPECT_NE(message.find(m), std::string::npos)
          << c.what << ": '" << m << "' not in: " << message;
    }
  }
  EXPECT_EQ(UIPackage::GetByName("bad"), nullptr) << "a broken package stays unloaded";
}

// The replacement has the loaded package's name but an unknown child type. The new package must be
// built completely before it takes the old one's place; otherwise the throw would leave "p"
// missing or half filled, and component "A" could no longer be created.
TEST(UIPackageReplace, ABrokenReplacementKeepsTheLoadedPackage) {
  auto good = nlohmann::ordered_json::parse(R"({"name": "p", "components": {"A": {}}})");
  auto bad = nlohmann::ordered_json::parse(
      R"({"name": "p", "components": {"B": {"children": [{"type": "?"}]}}})");
  UIPackage::AddPackage(good, "p");
  EXPECT_THROW(UIPackage::AddPackage(bad, "p"), Error);
  ASSERT_NE(UIPackage::GetByName("p"), nullptr);
  EXPECT_NE(UIPackage::CreateObject("p", "A"), nullptr);
  UIPackage::RemoveAllPackages();
}

// Places are written as a path from "components", with the child's index and, if it has one, its
// name in quotes. In "nested place" the graph "r" is the second child of the first child "p",
// giving "components.A.children[0] 'p'.children[1] 'r'"; the unnamed text in "number as text" is
// known by its index alone. In "cycle" A holds B and B holds A, which has to end in an error and
// not in endless building.
INSTANTIATE_TEST_SUITE_P(
    Broken, UIPackageErrorTest,
    ::testing::Values(
        BrokenCase{"unknown type",
                   R"({"A": {"children": [{"type": "slider", "name": "s"}]}})",
                   {"components.A.children[0] 's'", "unknown type 'slider'"}},
        BrokenCase{"no type",
                   R"({"A": {"children": [{"name": "s"}]}})",
                   {"components.A.children[0] 's'", "needs a 'type'"}},
        BrokenCase{"number as text",
                   R"({"A": {"children": [{"type": "text", "x": "ten"}]}})",
                   {"components.A.children[0]", "'x' must be a number"}},
        BrokenCase{"nested place",
                   R"({"A": {"children": [{"type": "component", "name": "p", "children": [
                       {"type": "text", "name": "q"}, {"type": "graph", "name": "r",
                        "color": "red"}]}]}})",
                   {"components.A.children[0] 'p'.children[1] 'r'", "'color'"}},
        BrokenCase{"missing component",
                   R"({"A": {"children": [{"type": "button", "component": "Nope"}]}})",
                   {"components.A.children[0]", "no component 'Nope'"}},
        BrokenCase{"cycle",
                   R"({"A": {"children": [{"type": "component", "component": "B"}]},
                       "B": {"children": [{"type": "component", "component": "A"}]}})",
                   {"contains itself"}},
        BrokenCase{"transition target",
                   R"({"A": {"children": [{"type": "graph", "name": "g"}], "transitions": [
                       {"name": "t0", "items": [{"target": "zz", "property": "alpha",
                        "to": 1}]}]}})",
                   {"components.A.transitions[0].items[0]", "target 'zz'"}},
        BrokenCase{"transition property",
                   R"({"A": {"transitions": [{"name": "t0", "items": [{"property": "spin",
                        "to": 1}]}]}})",
                   {"components.A.transitions[0].items[0]", "unknown property 'spin'"}},
        BrokenCase{"gear controller",
                   R"({"A": {"children": [{"type": "graph", "name": "g",
                        "gear": {"controller": "c9", "pages": [0]}}]}})",
                   {"components.A.children[0] 'g'", "'c9'"}},
        BrokenCase{"image item",
                   R"({"A": {"children": [{"type": "image", "src": "none"}]}})",
                   {"components.A.children[0]", "'none'"}},
        BrokenCase{"list item",
                   R"({"A": {"children": [{"type": "list", "item": "Row"}]}})",
                   {"components.A.children[0]", "list item 'Row'"}},
        BrokenCase{"controller page",
                   R"({"A": {"controllers": [{"name": "c", "pages": ["a"], "selected": 3}]}})",
                   {"components.A.controllers[0]", "'selected' 3"}},
        // Numbers that would overflow pixel or font-size conversions when drawn.
        BrokenCase{"font size",
                   R"({"A": {"children": [{"type": "text", "name": "t", "fontSize": 1e30}]}})",
                   {"components.A.children[0] 't'", "'fontSize' is 1e+30, outside 1 to 512"}},
        BrokenCase{"position",
                   R"({"A": {"children": [{"type": "graph", "name": "g", "x": 1e20}]}})",
                   {"components.A.children[0] 'g'", "'x' is 1e+20"}},
        BrokenCase{"size",
                   R"({"A": {"width": -1e12}})", {"components.A", "'width'"}},
        BrokenCase{"alpha",
                   R"({"A": {"children": [{"type": "graph", "name": "g", "alpha": 7}]}})",
                   {"'alpha' is 7, outside 0 to 1"}}));

// Three ways a file can fail: it does not exist, its JSON breaks off in the middle, or it is valid
// JSON whose top level is an array where an object is needed.
TEST(UIPackageLoad, MissingAndMalformedFilesNameThePackage) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("ui_package_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir / "UI");
  // Each stream is a temporary destroyed at the end of its statement, so the text is flushed and
  // the file closed before AddPackage reads it.
  std::ofstream(dir / "UI" / "broken.json") << "{ \"components\": { \"A\": ";
  std::ofstream(dir / "UI" / "flat.json") << "[1, 2]";
  Resources resources(dir);
  struct Case {
    const char* package;
    const char* mention;
  };
  for (const Case& c :
       {Case{"nothere", "UI/nothere"}, Case{"broken", "broken"}, Case{"flat", "JSON object"}}) {
    try {
      UIPackage::AddPackage(resources, c.package);
      // ADD_FAILURE() does not return, unlike FAIL(), so the remaining cases still run and the
      // directory is removed at the end.
      ADD_FAILURE() << c.package << ": no error";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string("UI package '") + c.package + "'"), std::string::npos)
          << message;
      EXPECT_NE(message.find(c.mention), std::string::npos) << message;
    }
    EXPECT_EQ(UIPackage::GetByName(c.package), nullptr);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
