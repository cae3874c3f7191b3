#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui_list.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// "Lists" (300 x 100) at the root's origin: "column" (x 0..100, rows of 40 with a gap of 10),
// "carousel" (x 100..200, a looping row of 100-wide items), "long" (x 200..300, virtual column).
class UIListTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    main->SetVisible(false);
    lists = UIPackage::CreateObject("sample", "Lists");
    root->AddChild(lists);
  }
  void TearDown() override {
    lists.reset();
    UIFixture::TearDown();
  }
  UIList& List(const char* name) { return *lists->GetChild(name)->AsList(); }
  // Renders each item's index into its title and counts the calls.
  void Label(UIList& list) {
    list.itemRenderer = [this](int index, UIComponent& item) {
      item.GetChild("title")->AsText()->SetText(std::to_string(index));
      rendered.push_back(index);
    };
  }
  // The indexes of the items the list holds now, sorted.
  static std::vector<int> Shown(const UIList& list) {
    std::vector<int> shown;
    for (int i = 0; i < list.numChildren(); ++i) shown.push_back(list.ChildIndexToItemIndex(i));
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  std::shared_ptr<UIComponent> lists;
  std::vector<int> rendered;
};

TEST_F(UIListTest, PlainListKeepsOneRenderedItemPerIndex) {
  UIList& list = List("column");
  Label(list);
  list.SetNumItems(5);
  EXPECT_EQ(list.numChildren(), 5);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int i = 0; i < 5; ++i) {
    UIComponent* item = list.ItemAt(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetChild("title")->AsText()->text(), std::to_string(i));
    EXPECT_FLOAT_EQ(item->y(), 50.0f * static_cast<float>(i));
    EXPECT_EQ(list.ItemIndexOf(*item), i);
  }
  // Shrinking keeps the first items and renders them again.
  UIComponent* first = list.ItemAt(0);
  list.SetNumItems(2);
  EXPECT_EQ(list.numChildren(), 2);
  EXPECT_EQ(list.ItemAt(0), first);
  EXPECT_EQ(list.ItemAt(3), nullptr);
}

TEST_F(UIListTest, ItemClicksReportTheIndexUnlessAButtonInsideTakesThem) {
  UIList& list = List("column");
  list.SetNumItems(4);
  std::vector<int> items;
  std::vector<int> buys;
  list.onClickItem = [&](int index, UIComponent&) { items.push_back(index); };
  for (int i = 0; i < 4; ++i) {
    list.ItemAt(i)->GetChild("buy")->AddClickHandler([&buys, i](UIElement&) { buys.push_back(i); });
  }
  Tap({30.0f, 70.0f});   // row 1's title
  Tap({80.0f, 70.0f});   // row 1's buy button
  Tap({30.0f, 45.0f});   // the gap between rows 0 and 1: nothing
  Tap({30.0f, 160.0f});  // row 3 lies beyond the list's rectangle: clipped, not hit
  EXPECT_EQ(items, std::vector<int>{1});
  EXPECT_EQ(buys, std::vector<int>{1});

  // Scrolled by 50 pixels, the same point is row 2.
  list.SetScrollPosition(50.0f);
  Tap({30.0f, 70.0f});
  EXPECT_EQ(items, (std::vector<int>{1, 2}));
}

TEST_F(UIListTest, DraggingAListScrollsItAndCancelsTheClick) {
  UIList& list = List("column");
  list.SetNumItems(6);  // 290 pixels of rows in a 100-pixel view
  int clicks = 0;
  list.onClickItem = [&](int, UIComponent&) { ++clicks; };
  Press({30.0f, 80.0f});  // on row 1
  root->HandleEvent(InputEvent::Mouse(InputEventType::MouseMove, {30.0f, 50.0f}));
  root->HandleEvent(InputEvent::Mouse(InputEventType::MouseMove, {30.0f, 10.0f}));
  Release({30.0f, 10.0f});
  EXPECT_FLOAT_EQ(list.scrollPosition(), 70.0f);
  EXPECT_EQ(clicks, 0);
  // Scrolling stops at the last row.
  list.SetScrollPosition(1000.0f);
  EXPECT_FLOAT_EQ(list.scrollPosition(), 190.0f);
}

TEST_F(UIListTest, VirtualListRendersOnlyWhatIsInView) {
  UIList& list = List("long");  // 100 pixels tall, rows of 40
  Label(list);
  list.SetNumItems(1000);
  EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(rendered.size(), 3u);

  rendered.clear();
  list.ScrollToView(500);
  EXPECT_EQ(list.firstIndex(), 500);
  EXPECT_EQ(Shown(list), (std::vector<int>{500, 501, 502}));
  EXPECT_EQ(rendered.size(), 3u) << "only the items that came into view are rendered";
  EXPECT_EQ(list.ItemAt(500)->GetChild("title")->AsText()->text(), "500");
  EXPECT_FLOAT_EQ(list.ItemAt(501)->y(), 40.0f);
  EXPECT_EQ(list.ItemAt(0), nullptr);

  // A small scroll reuses the items still in view.
  rendered.clear();
  list.SetScrollPosition(500.0f * 40.0f + 30.0f);  // rows 500 (mostly out) to 503
  EXPECT_EQ(Shown(list), (std::vector<int>{500, 501, 502, 503}));
  EXPECT_EQ(rendered, std::vector<int>{503});

  // The end is clamped: the last row sits at the bottom edge.
  list.ScrollToView(999);
  EXPECT_FLOAT_EQ(list.scrollPosition(), 1000.0f * 40.0f - 100.0f);
  EXPECT_EQ(Shown(list), (std::vector<int>{997, 998, 999}));
  EXPECT_LE(list.numChildren(), 4) << "the list never holds more than a view of items";
}

TEST_F(UIListTest, LoopingListWrapsBothWays) {
  UIList& list = List("carousel");  // 100 wide, items 100 wide
  Label(list);
  list.SetNumItems(3);
  EXPECT_EQ(Shown(list), std::vector<int>{0});

  struct Case {
    float scroll;
    int first;
    std::vector<int> shown;
  };
  for (const Case& c : {Case{100.0f, 1, {1}}, Case{200.0f, 2, {2}}, Case{300.0f, 0, {0}},
                        Case{-100.0f, 2, {2}}, Case{250.0f, 0, {0, 2}}, Case{-650.0f, 0, {0, 2}},
                        Case{3000.0f * 300.0f + 100.0f, 1, {1}}}) {
    list.SetScrollPosition(c.scroll);
    EXPECT_EQ(list.firstIndex(), c.first) << "scroll " << c.scroll;
    EXPECT_EQ(Shown(list), c.shown) << "scroll " << c.scroll;
  }

  // From the last item, one step to the first goes forward, not back over the middle.
  list.SetScrollPosition(200.0f);
  list.ScrollToView(0, true);
  EXPECT_TRUE(list.scrolling());
  root->Update(0.15f);
  EXPECT_GT(list.scrollPosition(), 200.0f);
  EXPECT_LT(list.scrollPosition(), 300.0f);
  root->Update(0.2f);
  EXPECT_FALSE(list.scrolling());
  EXPECT_FLOAT_EQ(list.scrollPosition(), 300.0f);
  EXPECT_EQ(list.firstIndex(), 0);
  // And from the first, one step back to the last goes backward.
  list.ScrollToView(2, true);
  root->Update(0.5f);
  EXPECT_FLOAT_EQ(list.scrollPosition(), 200.0f);
}

TEST_F(UIListTest, ItemProviderChoosesTheComponentPerIndex) {
  UIList& list = List("column");
  list.itemProvider = [](int index) {
    return index % 2 == 1 ? std::string("ui://sample/Card") : std::string();
  };
  list.SetNumItems(3);
  EXPECT_NE(list.ItemAt(0)->GetChild("buy"), nullptr);
  EXPECT_NE(list.ItemAt(1)->GetChild("holder"), nullptr);
  EXPECT_NE(list.ItemAt(2)->GetChild("buy"), nullptr);

  // A virtual list swaps an item when the provider's choice for its index changes.
  UIList& virt = List("long");
  bool cards = false;
  virt.itemProvider = [&cards](int) {
    return cards ? std::string("ui://sample/Card") : std::string();
  };
  virt.SetNumItems(10);
  EXPECT_NE(virt.ItemAt(0)->GetChild("buy"), nullptr);
  cards = true;
  virt.RefreshVirtualList();
  EXPECT_NE(virt.ItemAt(0)->GetChild("holder"), nullptr);
  EXPECT_EQ(virt.ItemAt(0)->parent(), &virt);
}

}  // namespace
}  // namespace engine::testing
