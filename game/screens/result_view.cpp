/*
 * Shows how a round ended, books its earnings and leads on to the next screen or round. DoShow
 * works in a fixed order: figures, try offer, experience, payout, save, and only then the opening
 * animation. OpenDone takes over when that animation ends; it opens the level-up screen or flies
 * the coins, then enables the buttons and decides what the menu button offers. Meanwhile Tick
 * keeps the try button in step with the availability of advertisements. The flights for the
 * level-up reward also run through this screen.
 */
#include "game/screens/result_view.h"

#include <any>
#include <cmath>
#include <optional>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/ads/ad_service.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "engine/core/random.h"
#include "game/presentation/pool_service.h"
#include "game/screens/fly_money.h"
#include "game/screens/level_up_view.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

namespace sc = screen_common;

namespace {
constexpr const char* kScreen = "Screen_GameOver";
constexpr const char* kShellCard = "ui://48zcuii6atpjwyd6";
}  // namespace

void ResultView::Init() {
  Build("youxijiesuan_g");
  SetKeys("btn_menu", "btn_replay");
  OnClick("btn_menu", [this] { OnMenu(); });
  OnClick("btn_replay", [this] { OnReplay(); });
  OnClick("btn_try", [this] { OnTry(); });
  // The hook is a static slot that captures this view, so it must not outlive it; the destructor
  // clears it.
  LevelUpView::onRewardShown = [this](int rewardID, engine::UIElement& from) {
    if (rewardID == 0) {
      flyCoin(from);
    } else {
      flyDiamond(from);
    }
  };
}

ResultView::~ResultView() {
  // The level-up screen's flights go through this screen; none after it is gone.
  LevelUpView::onRewardShown = nullptr;
}

// Sends eight pooled icons from around start to the middle of target, in root coordinates. Each
// start is shifted by up to 70 on both axes and each icon gets its own random value up to 0.4, so
// they don't move as one. Without a pool, or when it returns null, the flight ends quietly.
void ResultView::Fly(const char* kind, engine::Vector2 start, engine::UIElement& target) {
  if (service == nullptr || service->poolService == nullptr) return;
  engine::Vector2 end = target.LocalToRoot(target.size() * 0.5f);
  engine::Random& random = engine::Random::Shared();
  for (int i = 0; i < 8; ++i) {
    auto* icon = service->poolService->SpawnUI<FlyMoney>("FlyMoney");
    if (icon == nullptr) return;
    engine::Vector2 from{start.x + random.Range(-70.0f, 70.0f), start.y + random.Range(-70.0f, 70.0f)};
    icon->SetData(kind, from, end, random.Range(0.0f, 0.4f));
    icon->DoShow();
  }
}

void ResultView::flyCoin(engine::UIElement& from, engine::Vector2 offset) {
  Fly("0", from.LocalToRoot(from.size() * 0.5f) + offset, Elem("coinpic"));
}

void ResultView::flyDiamond(engine::UIElement& from) {
  Fly("1", from.LocalToRoot(from.size() * 0.5f), Elem("diamondpic"));
}

// The order is the priority: a shell to unlock, then a reward to collect, then a new avatar, with
// the upgrade as fallback. Without a config the first two are skipped.
std::string ResultView::MenuTitle() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  if (config != nullptr && profile.CheckIfCanUnlockBullet(*config)) return "BULLET";
  if (config != nullptr && profile.CheckTaskOrAchiveNeedGain(*config)) return "TASK";
  if (profile.CheckExistNewIcon()) return "PLAYERINFO";
  return "UPGRADE";
}

void ResultView::DoShow() {
  if (!BeginShow()) return;
  UserData& profile = UserData::GetInstance();
  LocalGameData& data = profile.localData;

  // 1. Buttons are inert until the opening has played.
  engine::UIElement& menu = Elem("btn_menu");
  menu.SetVisible(false);
  menu.SetTouchable(false);
  Elem("btn_replay").SetTouchable(false);
  Elem("btn_try").SetTouchable(false);
  Text("level").SetText(std::to_string(profile.playerData.Level));
  Text("kill").SetText(std::to_string(profile.playerData.Kill));
  Text("score").SetText(std::to_string(profile.playerData.Score));
  Text("coin").SetText(std::to_string(data.Money));

  // 2. The try offer.
  ShowTryOffer();

  // 3.
  Text("rank").SetText(std::to_string(profile.roundRank));
  Text("addcoin").SetText("+" + std::to_string(profile.roundRounceMoeny));
  Text("diamond").SetText(std::to_string(data.Diamonds));

  // 4. The seconds survived are the round's experience.
  int exp = static_cast<int>(profile.playerData.TotalPlayTime);
  // The cast drops the fraction, so 95.7 seconds survived give 95 EXP.
  Text("exp").SetText("+ " + std::to_string(exp) + " EXP");
  // Read before the level check, because the level-up screen needs the old level while PlayerLevel
  // then holds the new one.
  _preLevel = data.PlayerLevel;
  int current = 0;
  int next = 0;
  int level = 0;
  bool gained = profile.CheckPlayerLevelUp(exp, current, next, level);
  // A second chance for the very first round: with at least one kill the check is repeated with no
  // experience and its last argument set to true. It also refills current and next for the bar
  // below.
  if (!gained && data.PlayTimes == 1 && profile.playerData.Kill >= 1) {
    gained = profile.CheckPlayerLevelUp(0, current, next, level, true);
  }
  _isLevelUp = gained;

  // 5.
  Loader("avatar").SetUrl("ui://caozuo/TX_" + std::to_string(data.CurrnetIconID + 1));
  Text("plevel").SetText(std::to_string(data.PlayerLevel));
  Bar("plevelbar").SetMax(next);
  Bar("plevelbar").SetValue(current);

  // 6. The payout.
  int before = data.Money;
  // The money is booked and saved at once; the count only catches up on screen. With 500 coins and
  // 120 earned, the profile holds 620 while the text runs from 500 to 620.
  data.Money += profile.roundRounceMoeny;
  coins_.Start(before, data.Money, 2.0f,
               [this](int v) { Text("coin").SetText(std::to_string(v)); });
  sc::Log(kScreen, "Behavior", "Show");
  profile.Save();

  // 7.
  Place();
  PlayOpen([this] { OpenDone(); });
  RegisterTick();
}

// Offers a trial of a shell if advertisements are available and the profile names one; otherwise
// the picture shows the player's tank and the button is hidden. ifCanTry records the outcome for
// Tick.
void ResultView::ShowTryOffer() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  engine::UILoader& picture = Loader("trypic");
  std::optional<std::string> entry;
  if (sc::RewardAdsAvailable()) entry = profile.GetTryObject();
  // Tests for the prefix "b_". An entry "b_12" gives tryID 12 and the table key "UI_12"; std::stoi
  // throws if no number follows the prefix.
  if (entry && entry->rfind("b_", 0) == 0 && config != nullptr) {
    tryType = "b";
    tryID = std::stoi(entry->substr(2));
    picture.SetUrl(kShellCard);
    if (engine::UIComponent* card = picture.component()) {
      if (auto* d = card->GetChild("deco1")) d->SetVisible(false);
      if (auto* d = card->GetChild("deco2")) d->SetVisible(false);
      std::string key = "UI_" + std::to_string(tryID);
      engine::UIElement* holder = card->GetChild("holder");
      engine::UIElement* preview = card->GetChild("preview");
      const TableRow* row = config->bulletShopDataDict.TryGet(key);
      if (holder != nullptr && preview != nullptr && preview->AsLoader() != nullptr && row) {
        // The holder remembers the key of the shell it shows. The pointer form of any_cast yields
        // null when no string is stored, which counts as a change, so the preview loads only for a
        // different shell.
        const std::string* shown = std::any_cast<std::string>(&holder->data());
        if (shown == nullptr || *shown != key) {
          holder->SetData(key);
          preview->AsLoader()->SetUrl("Prefabs/BulletUI/" + TableRead::Text(*row, "Icon"));
        }
      }
    }
    ifCanTry = true;
    Elem("btn_try").SetVisible(true);
  } else {
    tryType.clear();
    tryID = 0;
    picture.SetUrl("Images/Tank/" + std::to_string(profile.playerData.ID));
    Elem("btn_try").SetVisible(false);
    ifCanTry = false;
  }
}

void ResultView::OpenDone() {
  // The animation may end after the view was hidden, and then no other screen should open on top.
  if (!IsShow()) return;
  UserData& profile = UserData::GetInstance();
  if (_isLevelUp) {
    UIManager::ShowUI(UIType::LevelUpView);
    if (auto* levelUp = UIManager::GetUI<LevelUpView>(UIType::LevelUpView)) {
      // Books the reward as well as filling the screen, so it must stay a single call per
      // level-up.
      levelUp->SetData(_preLevel);
    }
  } else {
    flyCoin(Elem("addcoin"));
    if (profile.CheckLastLogIn() != 0) UIManager::ShowUI(UIType::SignView);
  }
  engine::UIButton& menu = Button("btn_menu");
  menu.SetVisible(true);
  menu.SetTouchable(true);
  Elem("btn_replay").SetTouchable(true);
  Elem("btn_try").SetTouchable(true);
  // Asked after a level-up reward has been booked, so the checks see the updated profile.
  menuTitle = MenuTitle();
  menu.SetTitle(menuTitle);
  const char* label = "UPGRADE";
  const char* icon = "ui://48zcuii6t998wygq";
  if (menuTitle == "BULLET") {
    label = "SHOP";
    icon = "ui://48zcuii6t998wygo";
  } else if (menuTitle == "TASK") {
    label = "TASK";
    icon = "ui://48zcuii6t998wygp";
  } else if (menuTitle == "PLAYERINFO") {
    label = "USER";
    icon = "ui://48zcuii6t998wygn";
  } else if (menuTitle == "HOME") {
    label = "HOME";
    icon = "ui://48zcuii6t998wygn";
  }
  Text("btn_menu.label").SetText(label);
  Loader("btn_menu.icon").SetUrl(icon);
  Elem("btn_menu.dot").SetVisible(true);
  UpdatePlayerInfo();
}

void ResultView::UpdatePlayerInfo() {
  const LocalGameData& data = UserData::GetInstance().localData;
  Loader("avatar").SetUrl("ui://caozuo/TX_" + std::to_string(data.CurrnetIconID + 1));
  // While the count runs it owns this text; writing the final sum now would make the number jump.
  if (!coins_.running()) Text("coin").SetText(std::to_string(data.Money));
  Text("diamond").SetText(std::to_string(data.Diamonds));
}

// Availability can change while the screen is open, so it is asked again on each tick. The
// visibility is set only when it differs.
void ResultView::Tick(float) {
  bool want = ifCanTry && sc::RewardAdsAvailable();
  engine::UIElement& tryButton = Elem("btn_try");
  if (tryButton.visible() != want) tryButton.SetVisible(want);
}

void ResultView::OnMenu() {
  UserData& profile = UserData::GetInstance();
  profile.lifeCount = -1;
  const char* event = "Click_Button_Upgrade";
  GameState state = GameState::UPGRADE;
  if (menuTitle == "HOME") {
    state = GameState::HOME;
    event = "Click_Button_Home";
  } else if (menuTitle == "BULLET") {
    state = GameState::BULLETSHOP;
    event = "Click_Button_Shop";
  } else if (menuTitle == "TASK") {
    state = GameState::TASK;
    event = "Click_Button_Task";
  } else if (menuTitle == "PLAYERINFO") {
    state = GameState::PLAYERINFO;
    event = "Click_Button_Task";
  }
  sc::SetGameState(state);
  sc::Log(kScreen, "Behavior", event);
}

void ResultView::OnReplay() {
  UserData& profile = UserData::GetInstance();
  profile.NewPlay();
  // Set after NewPlay, so the round starts with the last equipped shell whatever that call writes.
  profile.playerData.BulletID = profile.localData.LastBulletUID;
  sc::SetGameState(GameState::NEWPLAY);
  sc::Log(kScreen, "Behavior", "Click_Button_Replay");
}

void ResultView::OnTry() {
  Elem("btn_try").SetVisible(false);
  // Cleared together with the button, or the next Tick would show it again. The offer is therefore
  // used up even if the advertisement fails.
  ifCanTry = false;
  sc::Log(kScreen, "Behavior", "Click_Button_TryPlay");
  int uid = tryID;
  // Holds a copy of the shell ID, so a later change of tryID doesn't matter. Only success starts a
  // trial round; otherwise the player stays on this screen.
  auto outcome = [uid](ADState state) {
    UserData& p = UserData::GetInstance();
    if (state == ADState::RAD_SUCCESS) {
      p.IsTryBulletPlay = true;
      p.playerData.BulletID = uid;
      p.NewPlay();
      sc::SetGameState(GameState::NEWPLAY);
      sc::Log("Advertisement", "Reward_Complete", "Screen_GameOver_TryPlay");
      p.Save();
    } else {
      sc::Log("Advertisement", "Reward_Cancel", "Screen_GameOver_TryPlay");
    }
  };
  if (ADService* ads = sc::Ads()) {
    ads->ShowRewardAD(outcome);
  } else {
    outcome(ADState::RAD_FAILD);
  }
}

void ResultView::DoHide() {
  GUIViewBase::DoHide();
  UnregisterTick();
  StopOpen();
  // Stops the running count so that it no longer writes to the hidden text. The money was booked
  // in DoShow, so nothing is lost.
  coins_.Stop();
  HideComponent();
}
