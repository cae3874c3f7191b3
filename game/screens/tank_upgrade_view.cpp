/*
 * Shows one owned tank at a time with its level, stats and upgrade state, and lets the player
 * start an upgrade or shorten it with an ad. index_ selects the tank; the methods resolve it
 * through currentIt and redraw through ChangeTankInfo after a change. A running upgrade is shown
 * by a tween on "upbar", whose updates write the countdown and whose end calls OnUpgradeComplete.
 * That tween belongs to the tank on display, so paging, watching an ad and hiding each stop it.
 */
#include "game/screens/tank_upgrade_view.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/ads/ad_service.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {

constexpr const char* kScreen = "Screen_TankUpgrade";

// One line of the stats list: the icon's name within the package, the label, and the two columns
// of the tank table that bound the value.
struct StatRow {
  const char* icon;
  const char* name;
  const char* minKey;
  const char* maxKey;
};

constexpr StatRow kStats[6] = {
    {"attributes_HP", "HP", "Min_Hp_Per", "Max_Hp_Per"},
    {"attributes_Speed", "Speed", "Min_Spd_Per", "Max_Spd_Per"},
    {"attributes_ATK", "ATK", "Min_Atk_Per", "Max_Atk_Per"},
    {"attributes_ATK SPD", "ATK.SPD", "Min_Atk.Spd_Per", "Max_Atk.Spd_Per"},
    {"attributes_ATK Range", "ATK.Range", "Min_Atk.Range_Per", "Max_Atk.Range_Per"},
    {"attributes_Crit", "Crit", "Min_Crit_Per", "Max_Crit_Per"},
};

// Two decimals, halves to the even neighbour.
double RoundTwo(double v) {
  // In the default rounding mode 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 gives
  // 0.38.
  return std::nearbyint(v * 100.0) / 100.0;
}

}  // namespace

// Points into the profile's own list, so writes through it change the saved data. Call it again
// instead of keeping the pointer, because index_ or the list may change; it is null when index_
// fits no tank.
TankItemData* TankUpgradeView::currentIt() const {
  auto& list = UserData::GetInstance().localData.OwnTankList;
  if (index_ < 0 || index_ >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index_)];
}

void TankUpgradeView::Init() {
  Build("window_upgrad");
  SetKeys("btn_close", "btn_buy");
  engine::UIList& tanks = List("tanks");
  tanks.SetTouchable(false);
  tanks.itemRenderer = [](int index, engine::UIComponent& item) {
    const auto& list = UserData::GetInstance().localData.OwnTankList;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (auto* icon = item.GetChild("icon"); icon != nullptr && icon->AsLoader() != nullptr) {
      icon->AsLoader()->SetUrl("Images/Tank/" +
                               std::to_string(list[static_cast<std::size_t>(index)].UID));
    }
  };
  engine::UIList& stats = List("stats");
  stats.SetTouchable(false);
  stats.itemRenderer = [this](int row, engine::UIComponent& item) {
    TankItemData* it = currentIt();
    GameConfig* config = sc::Config();
    if (row < 0 || row >= 6 || it == nullptr || config == nullptr) return;
    const StatRow& stat = kStats[row];
    const TableRow* table = config->tankDataDict.TryGet(it->UID);
    float value = 0.0f;
    // A tank without a table row keeps 0, so its bars are drawn empty instead of being skipped.
    if (table != nullptr) {
      value = UserData::GetValueByMaxAndMin(TableRead::Number(*table, stat.minKey),
                                            TableRead::Number(*table, stat.maxKey), it->Level);
    }
    // From 0.99 up the stat counts as full and reads 100%. Below that the percentage is rounded
    // down, so 0.985 reads 98%.
    if (value >= 0.99f) value = 1.0f;
    if (auto* e = item.GetChild("icon"); e && e->AsLoader()) {
      e->AsLoader()->SetUrl(std::string("ui://caozuo/") + stat.icon);
    }
    if (auto* e = item.GetChild("name"); e && e->AsText()) e->AsText()->SetText(stat.name);
    if (auto* e = item.GetChild("bar"); e && e->AsProgressBar()) {
      e->AsProgressBar()->SetMax(1.0);
      e->AsProgressBar()->TweenValue(value, 1.0f);
    }
    if (auto* e = item.GetChild("percent"); e && e->AsText()) {
      e->AsText()->SetText(std::to_string(static_cast<int>(std::floor(value * 100.0f))) + "%");
    }
  };
  Bar("upbar").SetMax(1.0);
  Bar("upbar").SetTouchable(false);
  OnClick("btn_close", [] { UIManager::HideUI(UIType::TankUpgradeView); });
  OnClick("btn_buy", [this] { OnBuy(); });
  OnClick("btn_ad", [this] { OnAd(); });
  OnClick("btn_left", [this] {
    Page(-1);
    sc::Log(kScreen, "Behavior", "Click_Button_Hero_Left");
  });
  OnClick("btn_right", [this] {
    Page(1);
    sc::Log(kScreen, "Behavior", "Click_Button_Hero_Right");
  });
}

void TankUpgradeView::DoShow() {
  if (!BeginShow()) return;
  UserData& profile = UserData::GetInstance();
  BringToTop();
  // Another part of the game can ask for a certain tank through tempData. The request is used
  // once: the whole object is emptied, so the next show falls back to LastTankID.
  if (profile.tempData.is_object() && profile.tempData.contains("upgradeTankID")) {
    int id = profile.tempData["upgradeTankID"].is_number_integer()
                 ? profile.tempData["upgradeTankID"].get<int>()
                 : 0;
    index_ = profile.GetIndexByUID(id);
    profile.tempData = nlohmann::ordered_json::object();
  } else {
    index_ = profile.GetIndexByUID(profile.localData.LastTankID);
  }
  int owned = static_cast<int>(profile.localData.OwnTankList.size());
  engine::UIList& tanks = List("tanks");
  tanks.SetNumItems(owned);
  tanks.ScrollToView(index_, false);
  Button("btn_left").SetEnabled(owned >= 2);
  Button("btn_right").SetEnabled(owned >= 2);
  Elem("btn_ad").SetVisible(false);
  ChangeTankInfo(true);
  Place();
  PlayOpen();
  sc::Log(kScreen, "Behavior", "Show");
}

// Redraws everything that depends on index_; with withStats false the stats list is left as it is.
void TankUpgradeView::ChangeTankInfo(bool withStats) {
  UserData& profile = UserData::GetInstance();
  engine::UIButton& ad = Button("btn_ad");
  ad.SetVisible(false);
  TankItemData* it = currentIt();
  engine::UIProgressBar& bar = Bar("upbar");
  Text("countdown").SetText("00:00");
  // The bar is shared by all tanks. A tween left from the previous one would go on writing its
  // countdown and call OnUpgradeComplete for the tank now selected.
  bar.StopTween(false);
  bar.SetValue(1.0);
  ad.SetTitle("- " + std::to_string(bounceUpgradeTimeWhenRewardAD) + " Min");
  engine::UIButton& buy = Button("btn_buy");
  if (it == nullptr) {
    Text("level").SetText("");
    buy.SetEnabled(false);
    return;
  }
  Text("level").SetText("LV: " + std::to_string(it->Level));
  if (it->IsUpgradeComplete) {
    if (it->Level < UserData::MAX_TANK_LEVEL) {
      buy.SetTitle(std::to_string(it->Price));
      buy.SetEnabled(profile.localData.Money >= it->Price);
    } else {
      buy.SetTitle("---");
      buy.SetEnabled(false);
    }
  } else {
    buy.SetTitle(std::to_string(it->TempPrice));
    buy.SetEnabled(false);
    auto now = engine::Clock::NowSeconds();
    // The check on TotalSeconds also keeps the division below from dividing by zero.
    if (it->EndTime > now && it->TotalSeconds > 0) {
      // With 400 of 1200 seconds left, c is 0.33 and LeftSeconds 396; the bar starts at 0.67 and
      // fills in 396 seconds. Rounding the share can shift the displayed time by up to half a
      // percent of the total.
      double c = RoundTwo(static_cast<double>(it->EndTime - now) / it->TotalSeconds);
      it->LeftSeconds = static_cast<int>(std::floor(c * it->TotalSeconds));
      int left = it->LeftSeconds;
      bar.SetValue(1.0 - c);
      bar.TweenValue(
          1.0, static_cast<float>(c * it->TotalSeconds),
          [this, left](engine::UIProgressBar& b) {
            // Halfway through the tween, a left of 396 gives 198 seconds.
            double remaining = std::nearbyint((1.0 - b.tweenProgress()) * left);
            Text("countdown").SetText(sc::MinutesSeconds(static_cast<int>(remaining)));
            Elem("btn_ad").SetVisible(sc::RewardAdsAvailable());
          },
          [this] { OnUpgradeComplete(); });
      Text("countdown").SetText(sc::MinutesSeconds(left));
      ad.SetVisible(sc::RewardAdsAvailable());
    } else {
      // The time ran out while no tween was watching, for instance with the screen closed.
      // OnUpgradeComplete calls ChangeTankInfo(true) itself, so returning avoids a second build of
      // the stats. This relies on FinishTankUpgrade setting IsUpgradeComplete; otherwise the two
      // methods would keep calling each other.
      OnUpgradeComplete();
      return;
    }
  }
  if (withStats) BuildStats();
}

void TankUpgradeView::BuildStats() {
  // Must match the size of kStats; the renderer ignores rows from 6 on.
  List("stats").SetNumItems(6);
}

void TankUpgradeView::OnBuy() {
  UserData& profile = UserData::GetInstance();
  TankItemData* it = currentIt();
  if (it == nullptr) return;
  // Read before the upgrade starts, so the log names the level the tank was upgraded from.
  int before = it->Level;
  if (!profile.StartTankUpgrade(*it)) return;
  sc::Log(kScreen, "Behavior", "Click_Button_Levelup");
  sc::Log(kScreen, "Levelup", std::to_string(it->UID) + "_" + std::to_string(before));
  sc::RefreshHomePage();
  ChangeTankInfo(false);
  // Saved after the redraw, because ChangeTankInfo writes LeftSeconds into the tank's record.
  profile.Save();
}

void TankUpgradeView::OnUpgradeComplete() {
  UserData& profile = UserData::GetInstance();
  TankItemData* it = currentIt();
  Elem("btn_ad").SetVisible(false);
  // An upgrade already finished is not finished again, so a late call does nothing more than hide
  // the ad button.
  if (it == nullptr || it->IsUpgradeComplete) return;
  profile.FinishTankUpgrade(*it);
  ChangeTankInfo(true);
  profile.Save();
}

void TankUpgradeView::OnAd() {
  // Holds the countdown while the ad runs, so the tween cannot complete the upgrade meanwhile. The
  // outcome redraws from EndTime, which makes up for the time spent.
  Bar("upbar").StopTween(false);
  sc::Log(kScreen, "Behavior", "Click_Button_Reward");
  sc::Log("Advertisement", "Reward_Show", kScreen);
  auto outcome = [this](ADState state) {
    UserData& profile = UserData::GetInstance();
    TankItemData* it = currentIt();
    if (state == ADState::RAD_SUCCESS) {
      // The setting is in minutes, as the button's title shows, and the call gets it times 60: 5
      // would become 300.
      if (it != nullptr) profile.ShortenTankUpgrade(*it, bounceUpgradeTimeWhenRewardAD * 60);
      sc::Log("Advertisement", "Reward_Complete", kScreen);
    } else {
      sc::Log("Advertisement", "Reward_Cancel", kScreen);
    }
    // The ad may end after the screen was hidden. The shortening above still counts then, but no
    // tween is started on a hidden bar.
    if (IsShow()) ChangeTankInfo(true);
  };
  if (ADService* ads = sc::Ads()) {
    ads->ShowRewardAD(outcome);
  } else {
    // Without an ad service the failure path runs at once, which logs a cancel and restarts the
    // countdown stopped above.
    outcome(ADState::RAD_FAILD);
  }
}

void TankUpgradeView::Page(int by) {
  PlaySound("buttonSound");
  int n = static_cast<int>(UserData::GetInstance().localData.OwnTankList.size());
  if (n == 0) return;
  // Wraps both ways. With three tanks, -1 from index 0 gives -1 % 3 = -1, plus 3 is 2, the last
  // tank; +1 from index 2 gives 0. The return above keeps n from being zero here.
  index_ = ((index_ + by) % n + n) % n;
  List("tanks").ScrollToView(index_, true);
  ChangeTankInfo(true);
}

void TankUpgradeView::DoHide() {
  GUIViewBase::DoHide();
  engine::UIProgressBar& bar = Bar("upbar");
  // Stops the countdown so that its end cannot fire while the screen is hidden; the next DoShow
  // works it out afresh from EndTime.
  if (bar.tweening()) {
    bar.StopTween(false);
    bar.SetValue(1.0);
  }
  sc::RefreshHomePage();
  HideWithClose();
}
