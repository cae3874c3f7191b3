/*
 * Runs the shell shop from table rows to purchase. Filter turns the open tab into a list of table
 * keys, the list calls RenderRow for its items, and drawing the selected row is what sets up the
 * action button through SetAction. OnAction reads that button's icon back to choose between
 * equipping and buying, so the icon and selectedUid_ have to be set together. Changes of
 * selection, equipment or ownership therefore end in a list refresh, which runs the same chain
 * again.
 */
#include "game/screens/bullet_shop_view.h"

#include <any>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_text.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {
constexpr const char* kScreen = "Screen_BulletShop";

// Drops the three-character prefix, so "UI_12" gives 12. A key without digits after the prefix
// makes std::stoi throw.
int UidOf(const std::string& key) {
  return std::stoi(key.substr(3));
}
}  // namespace

int BulletShopView::tab() const {
  engine::UIController* c = comp ? comp->GetController("zidan") : nullptr;
  return c != nullptr ? c->selectedIndex() : 0;
}

void BulletShopView::Init() {
  Build("window_shop");
  SetKeys("btn_close", "btn_action");
  engine::UIList& list = List("shells");
  list.itemRenderer = [this](int index, engine::UIComponent& item) { RenderRow(index, item); };
  list.onClickItem = [this](int index, engine::UIComponent&) { SelectRow(index); };
  OnClick("btn_close", [] { UIManager::HideUI(UIType::BulletShopView); });
  OnClick("btn_action", [this] { OnAction(); });
  if (engine::UIController* c = comp->GetController("zidan")) {
    c->AddChangeHandler([this](engine::UIController&) {
      // Only tab changes that do not come from DoShow count as a click.
      if (!settingTab_) OnTab();
    });
  } else {
    Elem("zidan");  // names the missing controller in the error
  }
}

void BulletShopView::DoShow() {
  BeginShow();
  UserData& profile = UserData::GetInstance();
  Place();
  int tabIndex = 0;
  int row = 0;
  // A tab and row left in tempData choose where the shop opens. Values that are not integers read
  // as 0, and the data is cleared after use so the next opening starts at the first tab and row.
  if (profile.tempData.is_object() && profile.tempData.contains("selectIndex")) {
    auto read = [&](const char* key) {
      const auto& v = profile.tempData[key];
      return v.is_number_integer() ? v.get<int>() : 0;
    };
    tabIndex = read("typeIndex");
    row = read("selectIndex");
    profile.tempData = nlohmann::ordered_json::object();
  }
  engine::UIController* c = comp->GetController("zidan");
  if (tabIndex < 0 || tabIndex >= c->pageCount()) tabIndex = 0;
  // Without this guard the change handler would run OnTab, which logs a tab click and resets the
  // selection.
  settingTab_ = true;
  c->SetSelectedIndex(tabIndex);
  settingTab_ = false;
  Filter();
  // Checked after Filter, because the valid range depends on the rows of the tab just set; an
  // index outside it falls back to the first row.
  selectIndex_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : 0;
  RefreshMarkers();
  comp->SetVisible(true);
  PlayOpen();
  sc::Log(kScreen, "Behavior", "Show");
  List("shells").SetNumItems(static_cast<int>(rows_.size()));
  List("shells").ScrollToView(selectIndex_, false);
  BringToTop();
}

void BulletShopView::Filter() {
  rows_.clear();
  GameConfig* config = sc::Config();
  if (config == nullptr) return;
  // Tabs count from 0 and the table's types from 1, so tab 0 lists the rows whose Type reads "1".
  std::string type = std::to_string(tab() + 1);
  for (const auto& [key, row] : config->bulletShopDataDict) {
    if (TableRead::TextForm(row, "Type") == type) rows_.push_back(key);
  }
}

void BulletShopView::RenderRow(int index, engine::UIComponent& item) {
  GameConfig* config = sc::Config();
  if (config == nullptr || index < 0 || index >= static_cast<int>(rows_.size())) return;
  UserData& profile = UserData::GetInstance();
  const std::string& key = rows_[static_cast<std::size_t>(index)];
  const TableRow* row = config->bulletShopDataDict.TryGet(key);
  if (row == nullptr) return;
  int uid = UidOf(key);
  int price = TableRead::Int(*row, "Price");
  if (auto* holder = item.GetChild("holder")) {
    // The holder remembers the key last drawn in this item, so the preview is loaded again only
    // when the item shows another shell, not on each refresh.
    const std::string* shown = std::any_cast<std::string>(&holder->data());
    if (shown == nullptr || *shown != key) {
      holder->SetData(key);
      if (auto* preview = item.GetChild("preview"); preview && preview->AsLoader()) {
        preview->AsLoader()->SetUrl("Prefabs/BulletUI/" + TableRead::Text(*row, "Icon"));
      }
    }
  }
  if (auto* t = item.GetChild("price"); t && t->AsText()) t->AsText()->SetText(std::to_string(price));
  bool selected = index == selectIndex_;
  if (auto* e = item.GetChild("frame")) e->SetVisible(selected);
  if (auto* e = item.GetChild("equipped")) e->SetVisible(uid == profile.playerData.BulletID);
  // Debug mode treats each shell as owned, which hides the lock and lets it be equipped without
  // buying.
  bool owned = profile.HasOwnBullet(uid) || config->IsDebugMode;
  if (auto* e = item.GetChild("lock")) e->SetVisible(!owned);
  if (auto* e = item.GetChild("afford")) {
    e->SetVisible(!owned && profile.localData.Diamonds >= price);
  }
  if (selected) SetAction(uid, price);
}

// Leaves the button in one of three states: equipped (disabled), owned (equip), or for sale with
// the price as title. The last is enabled when the diamonds equal or exceed the price.
void BulletShopView::SetAction(int uid, int price) {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  selectedUid_ = uid;
  engine::UIButton& action = Button("btn_action");
  bool owned = profile.HasOwnBullet(uid) || (config != nullptr && config->IsDebugMode);
  if (owned && uid == profile.playerData.BulletID) {
    action.SetIcon(kEquipped);
    action.SetTitle("");
    action.SetEnabled(false);
  } else if (owned) {
    action.SetIcon(kEquip);
    action.SetTitle("");
    action.SetEnabled(true);
  } else {
    action.SetIcon(kBuy);
    action.SetTitle(std::to_string(price));
    action.SetEnabled(profile.localData.Diamonds >= price);
  }
}

void BulletShopView::RefreshMarkers() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  for (int i = 0; i < 3; ++i) {
    Elem("tab" + std::to_string(i)).SetAlpha(i == tab() ? 1.0f : 0.55f);  // the open tab stands out
    // Asks by table type, hence the shift by one: the dot on "tab0" answers for type "1".
    bool can = config != nullptr && profile.CheckIfCanUnlockBullet(*config, std::to_string(i + 1));
    Elem("tab" + std::to_string(i) + ".dot").SetVisible(can);
  }
}

void BulletShopView::SelectRow(int index) {
  if (index == selectIndex_) return;
  sc::Log(kScreen, "Behavior", "Click_Item");
  selectIndex_ = index;
  // The refresh moves the frame to the new row and, through RenderRow, points the action button at
  // its shell.
  List("shells").RefreshVirtualList();
}

void BulletShopView::OnAction() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  engine::UIButton& action = Button("btn_action");
  int uid = selectedUid_;
  if (action.icon() == kEquip) {
    profile.playerData.BulletID = uid;
  } else if (action.icon() == kBuy && config != nullptr) {
    // Rebuilds the table key from the uid, the reverse of UidOf: 12 becomes "UI_12".
    const TableRow* row = config->bulletShopDataDict.TryGet("UI_" + std::to_string(uid));
    int price = row != nullptr ? TableRead::Int(*row, "Price") : 0;
    // Tested again at the moment of purchase, before anything is deducted, so the balance cannot
    // drop below zero here.
    if (row == nullptr || profile.localData.Diamonds < price) return;
    profile.localData.Diamonds -= price;
    profile.BuyBullet(uid);
    profile.playerData.BulletID = uid;
    sc::Log(kScreen, "Buy", "Bullet_" + std::to_string(uid));
    RefreshMarkers();
  } else {
    return;
  }
  // Redraws the equipped mark and switches the button to its equipped state, so a second click
  // finds neither the equip nor the buy icon.
  List("shells").RefreshVirtualList();
  // Copied before Save, so the choice is already in the profile when it is saved.
  profile.localData.LastBulletUID = profile.playerData.BulletID;
  profile.Save();
  sc::RefreshHomePage();
}

void BulletShopView::OnTab() {
  sc::Log(kScreen, "TabButton", static_cast<long long>(tab()));
  Filter();
  // Reset before SetNumItems, since rows drawn from then on compare their index with it.
  selectIndex_ = 0;
  List("shells").SetNumItems(static_cast<int>(rows_.size()));
  List("shells").ScrollToView(0, false);
  RefreshMarkers();
}

void BulletShopView::DoHide() {
  GUIViewBase::DoHide();
  HideWithClose();
}
