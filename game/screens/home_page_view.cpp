/*
 * Runs the main menu: browsing tanks, choosing a mode and starting a round. Init binds the
 * handlers once; each DoShow rebuilds the tank list from the config and refreshes the panels. The
 * status label is shared state: ShowShopView writes it, and UpdateModeButtons derives the mode
 * buttons' pictures from it. OnMode and PressMode then read those pictures to tell a plain start
 * from one that needs an advertisement first.
 */
#include "game/screens/home_page_view.h"

#include <algorithm>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text_input.h"
#include "game/ads/ad_service.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {
// This text and the next are compared as well as displayed: UpdateModeButtons matches the status
// label against them, so the label must be written from these same constants.
constexpr const char* kEquipped = "Equipped";
constexpr const char* kSignToUnlock = "Continue Sign to unlock";
constexpr const char* kMenu = "Sreen_Menu";
}  // namespace

void HomePageView::Init() {
  Build("youxizhuye_dld");
  SetKeys("", "btn_classic");
  engine::UIList& tanks = List("tanks");
  // With touch off, the list scrolls by code alone, which keeps the visible tank in step with
  // selectedIndex_.
  tanks.SetTouchable(false);
  tanks.itemRenderer = [this](int index, engine::UIComponent& item) {
    // The renderer reads tankIds_ when it is called, so it keeps working after DoShow refills the
    // list.
    if (index < 0 || index >= static_cast<int>(tankIds_.size())) return;
    if (auto* icon = item.GetChild("icon")) {
      if (auto* loader = icon->AsLoader()) {
        loader->SetUrl("Images/Tank/" + std::to_string(tankIds_[static_cast<std::size_t>(index)]));
      }
    }
  };
  engine::UITextInput& name = Input("nickname");
  name.SetMaxLength(12);
  name.SetSingleLine(true);
  name.SetShrink(true);
  name.AddFocusOutHandler([this](engine::UITextInput&) { OnNicknameDone(); });
  OnClick("btn_edit", [this] {
    engine::UITextInput& input = Input("nickname");
    input.RequestFocus();
    input.SetCaretPosition(input.length());
  });
  OnClick("btn_right", [this] {
    sc::Log(kMenu, "Behavior", "Click_Button_Hero_Right");
    Step(1);
  });
  OnClick("btn_left", [this] {
    sc::Log(kMenu, "Behavior", "Click_Button_Hero_Left");
    Step(-1);
  });
  OnClick("btn_classic", [this] { OnMode(false); });
  OnClick("btn_chaos", [this] { OnMode(true); });
  struct Nav {
    const char* button;
    const char* event;
    UIType screen;
  };
  for (const Nav& nav : {Nav{"btn_upgrade", "Click_Button_TankUpgrade", UIType::TankUpgradeView},
                         Nav{"btn_shop", "Click_Button_BulletShop", UIType::BulletShopView},
                         Nav{"btn_task", "Click_Button_Task", UIType::TaskView},
                         Nav{"btn_set", "Click_Button_Set", UIType::SettingView},
                         Nav{"player", "Click_Button_Avartar", UIType::PlayerInfoView}}) {
    // nav is captured by value because the loop's array no longer exists when a click arrives.
    OnClick(nav.button, [this, nav] {
      PlaySound("buttonSound");
      sc::Log(kMenu, "Behavior", nav.event);
      UIManager::ShowUI(nav.screen);
    });
  }
}

void HomePageView::DoShow() {
  if (!BeginShow()) return;
  UserData& profile = UserData::GetInstance();
  ChangeUserInfo();
  tankIds_.clear();
  if (GameConfig* config = sc::Config()) {
    for (const auto& [id, row] : config->TankShopDataDict) tankIds_.push_back(std::stoi(id));
  }
  // A profile tank that the config does not list falls back to the first entry, and ShowShopView
  // then writes that entry's id into the profile.
  auto it = std::find(tankIds_.begin(), tankIds_.end(), profile.playerData.ID);
  selectedIndex_ = it == tankIds_.end() ? 0 : static_cast<int>(it - tankIds_.begin());
  engine::UIList& tanks = List("tanks");
  tanks.SetNumItems(static_cast<int>(tankIds_.size()));
  tanks.ScrollToView(selectedIndex_, false);
  // The order matters: InitPlayerData disables the classic button and ShowShopView writes the
  // status label. UpdateModeButtons has to follow both, since it reads the label and settles the
  // buttons.
  InitPlayerData();
  ShowShopView();
  Place();
  sc::Log(kMenu, "Behavior", "Show");
  RegisterTick();
  UpdateModeButtons();
}

void HomePageView::DoHide() {
  GUIViewBase::DoHide();
  UnregisterTick();
  HideComponent();
}

void HomePageView::ChangeUserInfo() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  engine::UITextInput& name = Input("nickname");
  // While the player is typing the field is left alone, or a refresh would overwrite the
  // unfinished name.
  if (!name.focused()) name.SetText(profile.playerData.UserName);
  Text("coin").SetText(std::to_string(profile.localData.Money));
  Text("diamond").SetText(std::to_string(profile.localData.Diamonds));
  // Icon ids count from 0 and the pictures from 1, so id 0 loads TX_1.
  std::string avatar = "ui://caozuo/TX_" + std::to_string(profile.localData.CurrnetIconID + 1);
  engine::UILoader& loader = Loader("player.avatar");
  if (loader.url() != avatar) loader.SetUrl(avatar);
  Elem("player.new").SetVisible(profile.CheckExistNewIcon());
  bool task = config != nullptr && profile.CheckTaskOrAchiveNeedGain(*config);
  Elem("btn_task.dot").SetVisible(task);
  bool shell = config != nullptr && profile.CheckIfCanUnlockBullet(*config);
  Elem("btn_shop.dot").SetVisible(shell);
  Elem("btn_upgrade.dot").SetVisible(false);
}

bool HomePageView::IsChaosUnlock() const {
  GameConfig* config = sc::Config();
  if (config == nullptr) return false;
  return config->IsDebugMode ||
         UserData::GetInstance().localData.PlayerLevel >= config->ChaosModeUnlockLevel;
}

void HomePageView::InitPlayerData() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  // -1 marks a mode with no unlock level to show, whether the config says so or there is no
  // config.
  int chaosLevel = config != nullptr ? config->ChaosModeUnlockLevel : -1;
  int teamLevel = config != nullptr ? config->TeamModeUnlockLevel : -1;
  engine::UIButton& classic = Button("btn_classic");
  classic.SetEnabled(false);
  engine::UIButton& chaos = Button("btn_chaos");
  engine::UIText& chaosLock = Text("btn_chaos.lock");
  if (chaosLevel == -1) {
    chaos.SetIcon(kChaosLocked);
    chaos.SetEnabled(false);
    chaosLock.SetVisible(true);
    chaosLock.SetText("Coming soon");
  } else if (!IsChaosUnlock()) {
    chaos.SetIcon(kChaosLocked);
    chaos.SetEnabled(false);
    chaosLock.SetVisible(true);
    chaosLock.SetText("Level " + std::to_string(chaosLevel) + " to unlock");
  }
  engine::UIButton& team = Button("btn_team");
  team.SetIcon(kTeamLocked);
  team.SetEnabled(false);
  engine::UIText& teamLock = Text("btn_team.lock");
  teamLock.SetVisible(true);
  teamLock.SetText(teamLevel == -1 ? std::string("Coming soon")
                                   : "Level " + std::to_string(teamLevel) + " to unlock");
  Text("player.level").SetText(std::to_string(profile.localData.PlayerLevel));
  engine::UIProgressBar& bar = Bar("player.levelbar");
  bar.SetMax(profile.localData.NextPlayerLevelExp);
  bar.SetValue(profile.localData.CurrentPlayerExp);
}

// Browsing is selecting: the tank in view is written into playerData.ID at once, owned or not. The
// status label then records whether it can be played, and debug mode treats each tank as owned.
void HomePageView::ShowShopView() {
  if (tankIds_.empty()) return;
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  int id = tankIds_[static_cast<std::size_t>(selectedIndex_)];
  profile.playerData.ID = id;
  engine::UIText& status = Text("status");
  if (profile.HasOwnTank(id) || (config != nullptr && config->IsDebugMode)) {
    status.SetText(kEquipped);
    status.SetEnabled(true);
    return;
  }
  status.SetEnabled(false);
  int price = 0;
  if (config != nullptr) {
    if (const TableRow* row = config->TankShopDataDict.TryGet(std::to_string(id))) {
      price = TableRead::Int(*row, "Price");
    }
  }
  // The Price column is read as a level here, so 5 gives "Level 5 to unlock", while -1 selects the
  // sign text.
  status.SetText(price == -1 ? std::string(kSignToUnlock)
                             : "Level " + std::to_string(price) + " to unlock");
}

// Whether a reward advertisement is available can change while the menu is open, so the buttons
// are worked out again on each tick.
void HomePageView::Tick(float) {
  if (comp && comp->visible()) UpdateModeButtons();
}

// An equipped tank gives enabled play pictures. Another tank gives enabled try pictures if a
// reward advertisement is available, except one that is unlocked by signing. In the remaining
// cases the play pictures return with the buttons disabled, so a picture alone does not prove that
// a click would start a round.
void HomePageView::UpdateModeButtons() {
  const std::string& status = Text("status").text();
  bool chaosOpen = IsChaosUnlock();
  std::string classicPic;
  std::string chaosPic;
  bool enabled = false;
  if (status == kEquipped) {
    classicPic = kClassicPlay;
    chaosPic = kChaosPlay;
    enabled = true;
  } else if (sc::RewardAdsAvailable() && status != kSignToUnlock) {
    classicPic = kClassicTry;
    chaosPic = kChaosTry;
    enabled = true;
  } else {
    classicPic = kClassicPlay;
    chaosPic = kChaosPlay;
    enabled = false;
  }
  // Only differences are written, since this runs on each tick.
  auto apply = [](engine::UIButton& b, const std::string& pic, bool on) {
    if (b.icon() != pic) b.SetIcon(pic);
    if (b.enabled() != on) b.SetEnabled(on);
  };
  apply(Button("btn_classic"), classicPic, enabled);
  // While chaos is locked, its button keeps the picture and the lock text set by InitPlayerData.
  if (chaosOpen) {
    apply(Button("btn_chaos"), chaosPic, enabled);
    Text("btn_chaos.lock").SetVisible(false);
  }
}

void HomePageView::Step(int by) {
  if (tankIds_.empty()) return;
  int n = static_cast<int>(tankIds_.size());
  // C++ keeps the sign of a remainder, hence the second + n: with 5 tanks, a step left from 0
  // gives -1 % 5 = -1, then (-1 + 5) % 5 = 4.
  selectedIndex_ = ((selectedIndex_ + by) % n + n) % n;
  List("tanks").ScrollToView(selectedIndex_, true);
  ShowShopView();
  UpdateModeButtons();
}

bool HomePageView::PressMode(GameMode mode) {
  if (!IsShow() || mode == GameMode::TEAM_3V3_MODE) return false;
  // The buttons are refreshed first so the check does not rest on an older tick. A try picture
  // fails the check, so this path opens no advertisement.
  UpdateModeButtons();
  const bool chaos = mode == GameMode::CHAO_MODE;
  engine::UIButton& button = Button(chaos ? "btn_chaos" : "btn_classic");
  if (!button.enabled() || button.icon() != (chaos ? kChaosPlay : kClassicPlay)) return false;
  button.Click();
  return true;
}

void HomePageView::OnMode(bool chaos) {
  UserData& profile = UserData::GetInstance();
  engine::UIButton& button = Button(chaos ? "btn_chaos" : "btn_classic");
  profile.mode = chaos ? GameMode::CHAO_MODE : GameMode::CLASSIC_MODE;
  PlaySound("buttonSound");
  // Both flags may still be set from an earlier trial round. They are cleared on either path, and
  // the advertisement path sets IsTryTankPlay again only after success.
  profile.IsTryTankPlay = false;
  profile.IsTryBulletPlay = false;
  const char* modeName = chaos ? "Chaos" : "Classic";
  if (button.icon() == (chaos ? kChaosTry : kClassicTry)) {
    std::string place = std::string("_Button_TryPlay_") + modeName;
    sc::Log(kMenu, "Behavior", std::string("Click_Button_TryPlay_") + modeName);
    ADService* ads = sc::Ads();
    if (ads == nullptr) return;
    // The callback captures just the log text and fetches UserData anew, so it does not depend on
    // this view when the advertisement ends.
    ads->ShowRewardAD([place](ADState outcome) {
      UserData& p = UserData::GetInstance();
      if (outcome == ADState::RAD_SUCCESS) {
        p.IsTryTankPlay = true;
        p.NewPlay();
        sc::SetGameState(GameState::NEWPLAY);
        sc::Log("Advertisement", "Reward_Complete", std::string(kMenu) + place);
        sc::Log(kMenu, "Try", static_cast<long long>(p.playerData.ID));
        p.Save();
      } else {
        sc::Log("Advertisement", "Reward_Cancel", std::string(kMenu) + place);
      }
    });
    return;
  }
  sc::Log(kMenu, "Behavior", std::string("Click_Button_Play_") + modeName);
  // Recorded only for a plain start, so a tank tried through an advertisement does not replace the
  // last tank here.
  profile.localData.LastTankID = profile.playerData.ID;
  profile.NewPlay();
  sc::SetGameState(GameState::NEWPLAY);
  profile.Save();
}

void HomePageView::OnNicknameDone() {
  UserData& profile = UserData::GetInstance();
  engine::UITextInput& input = Input("nickname");
  sc::Log(kMenu, "Behavior", "Change_Nickname");
  std::string typed = sc::CleanNickname(input.text());
  // If CleanNickname leaves nothing, the field returns to the current name and LastUserName stays
  // as it was.
  if (!typed.empty()) {
    input.SetText(typed);
    profile.localData.LastUserName = typed;
  } else {
    input.SetText(profile.playerData.UserName);
  }
  profile.playerData.UserName = profile.localData.LastUserName;
  profile.Save();
}
