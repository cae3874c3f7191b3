/*
 * Books the reward of a newly reached level and turns the single button into the way on that fits
 * it. The result screen shows the view and then calls SetData, which changes the profile, picks
 * text and picture, and stores a follow-up type through SetHomeButton. That string is the link to
 * OnHomeClick, which reads it later to choose the next game state. When the opening transition
 * ends, OnAniComplete hands the reward kind to the installed hook. Money, tanks and the tempData
 * entries live in the shared UserData profile.
 */
#include "game/screens/level_up_view.h"

#include "engine/core/random.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/ads/zuv_log_event_manager.h"
#include "game/presentation/sound_service.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_keys.h"
#include "game/screens/round_screen.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

// Empty until the result screen installs its hook. OnAniComplete tests for that, since calling an
// empty std::function throws.
std::function<void(int rewardID, engine::UIElement& from)> LevelUpView::onRewardShown;

namespace {

// One look of the follow-up button. The type is the key that SetHomeButton searches for and
// OnHomeClick branches on; label and icon are display only.
struct FollowUp {
  const char* type;
  const char* label;
  const char* icon;
};

// Labels may repeat, types may not: TANK and CHAOSPLAY both read "Play" but start different
// rounds. A new type needs a row here and a branch in OnHomeClick.
constexpr FollowUp kFollowUps[] = {
    {"HOME", "HOME", "ui://48zcuii6t998wygn"},       {"TANK", "Play", "ui://48zcuii6t998wygn"},
    {"CHAOSPLAY", "Play", "ui://48zcuii6t998wygn"},  {"PLAYERINFO", "USER", "ui://48zcuii6t998wygn"},
    {"UPGRADE", "UPGRADE", "ui://48zcuii6t998wygq"}, {"BULLET", "BULLET", "ui://48zcuii6t998wygo"},
    {"TASK", "TASK", "ui://48zcuii6t998wygp"},
};

void Log(const std::string& value) {
  ZUVUtility::ZUVLogEventManager::LogEvent("Screen_GameOver_Levelup", "Behavior", value);
}

}  // namespace

// Init registered the component with ScreenKeys by raw pointer, so that entry is dropped before
// the component goes away.
LevelUpView::~LevelUpView() {
  ScreenKeys::Forget(comp.get());
  if (comp) comp->RemoveFromParent();
}

// If the layout can't be created, Init stops early and the element pointers stay null, which is
// why the other methods test them before use.
void LevelUpView::Init() {
  _services = round_screen::ServicesOrNull();
  comp = round_screen::CreateFullScreen("jiesuan_levelup_new");
  if (!comp) return;
  preTxt = &round_screen::Text(*comp, "n6");
  nowTxt = &round_screen::Text(*comp, "n7");
  avartarLoader = &round_screen::Loader(*comp, "n25.n0");
  avartarLoader1 = &round_screen::Loader(*comp, "n23.n13");
  equipButton = &round_screen::Elem(*comp, "n22");
  homeButton = &round_screen::Comp(*comp, "n28");
  homeButton->AddClickHandler([this](engine::UIElement&) { OnHomeClick(); });
  // Its one button answers both keys, as its only way on.
  ScreenKeys::SetButtons(comp.get(), homeButton, homeButton);
  infoTxt = &round_screen::Text(*comp, "n17");
  round_screen::Elem(*comp, "n18").SetVisible(false);
}

void LevelUpView::DoShow() {
  if (!BeginShow() || !comp) return;
  equipButton->SetVisible(false);
  round_screen::BringToTop(*comp);
  if (engine::UITransition* t = comp->GetTransition("t0")) {
    t->Play([this] { OnAniComplete(); });
  } else {
    OnAniComplete();
  }
  comp->SetVisible(true);
  // Icon IDs count from 0 and the pictures from 1, so icon 0 loads "TX_1".
  avartarLoader->SetUrl("ui://caozuo/TX_" +
                        std::to_string(UserData::GetInstance().localData.CurrnetIconID + 1));
  Log("Show");
}

void LevelUpView::DoHide() {
  GUIViewBase::DoHide();
  if (!comp) return;
  if (engine::UITransition* t = comp->GetTransition("t0")) t->Stop(true, false);
  comp->SetVisible(false);
}

// The type is stored before the null check, so homeType() is right even without a layout. A type
// that is not in the table leaves label and icon as they were, and OnHomeClick then just hides the
// view.
void LevelUpView::SetHomeButton(const std::string& type) {
  homeType_ = type;
  if (!homeButton) return;
  homeButton->SetData(type);
  for (const FollowUp& f : kFollowUps) {
    if (type != f.type) continue;
    round_screen::Text(*homeButton, "n4").SetText(f.label);
    round_screen::Loader(*homeButton, "n3").SetUrl(f.icon);
  }
}

// Leaves the current tank's ID in tempData under "upgradeTankID" along with the button type, so
// LastTankID must already hold the tank that is meant.
void LevelUpView::UpgradePreset() {
  UserData& user = UserData::GetInstance();
  user.tempData["upgradeTankID"] = user.localData.LastTankID;
  SetHomeButton("UPGRADE");
}

// Call it once per level-up, because each call books the reward again. The reward depends on
// PlayerLevel alone; preLv is only displayed. The null checks on the elements let the profile
// changes go through even when there is no layout.
void LevelUpView::SetData(int preLv) {
  UserData& user = UserData::GetInstance();
  LocalGameData& data = user.localData;
  const int level = data.PlayerLevel;
  if (preTxt != nullptr) preTxt->SetText("Level " + std::to_string(preLv));
  if (nowTxt != nullptr) nowTxt->SetText("Level " + std::to_string(level));
  // Stays -1 unless a coin reward (0) or a diamond reward is chosen below.
  rewardID_ = -1;
  if (comp) round_screen::Elem(*comp, "n27").SetVisible(false);
  auto group = [this](bool shown) {
    if (comp) round_screen::Elem(*comp, "n23").SetVisible(shown);
  };
  std::string info;
  // The current tank is the default picture; the tank, level 4 and level 7 branches replace it.
  std::string picture = "Images/Tank/" + std::to_string(data.LastTankID);
  // Level to tank ID: 3 gives 2, 5 gives 3, 8 gives 5 and 12 gives 6. Zero means that the level
  // brings no tank.
  const int tankOfLevel = level == 3 ? 2 : level == 5 ? 3 : level == 8 ? 5 : level == 12 ? 6 : 0;
  if (level == 2) {
    data.Money += 1000;
    rewardID_ = 0;
    group(true);
    info = "You can upgrade your tank and make it more powerful.";
    UpgradePreset();
  } else if (tankOfLevel != 0) {
    user.BuyTank(tankOfLevel);
    // The new tank becomes the current one here, and the TANK branch of OnHomeClick relies on that
    // when it starts the round.
    data.LastTankID = tankOfLevel;
    group(true);
    info = "You get a new tank now,go ahead and play now.";
    SetHomeButton("TANK");
    picture = "Images/Tank/" + std::to_string(tankOfLevel);
  } else if (level == 4) {
    user.BuyBullet(2);
    user.tempData["selectIndex"] = 0;
    user.tempData["typeIndex"] = 1;
    group(true);
    info = "You get a new bullet now,so go and equip it.";
    SetHomeButton("BULLET");
    picture = "Images/b12";
  } else if (level == 7) {
    group(true);
    info = "You have unlocked the new game mode,go ahead and play now.";
    SetHomeButton("CHAOSPLAY");
    picture = "ui://48zcuii6spx8wy8r";
  } else {
    // Levels without a fixed reward draw one: 0 pays 1000 coins, anything else pays 200 diamonds.
    rewardID_ = engine::Random::Shared().Range(0, 2);
    const GameConfig* config = _services != nullptr ? _services->config : nullptr;
    if (rewardID_ == 0) {
      data.Money += 1000;
      info = "Get 1000 coins and You can upgrade your tank now.";
      UpgradePreset();
    } else {
      // Booked before the checks below, so that they run on the raised balance. Without a config
      // both checks are skipped and the button offers the upgrade.
      data.Diamonds += 200;
      if (config != nullptr && user.CheckIfCanUnlockBullet(*config)) {
        SetHomeButton("BULLET");
        info = "Get 200 diamons and You can buy new bullet now.";
        user.tempData["selectIndex"] = 0;
        // The first kind with something to unlock wins: 0 for "Bullet", 1 for "Penetrator", 2 when
        // neither matches.
        user.tempData["typeIndex"] = user.CheckIfCanUnlockBullet(*config, "Bullet")       ? 0
                                     : user.CheckIfCanUnlockBullet(*config, "Penetrator") ? 1
                                                                                          : 2;
      } else if (config != nullptr && user.CheckTaskOrAchiveNeedGain(*config)) {
        SetHomeButton("TASK");
        info = "Get 200 diamons and go Collect more task rewards.";
      } else {
        UpgradePreset();
        info = "Get 200 diamons and You can upgrade your tank.";
      }
    }
  }
  if (infoTxt != nullptr) infoTxt->SetText(info);
  if (avartarLoader1 != nullptr) avartarLoader1->SetUrl(picture);
  if (equipButton != nullptr) equipButton->SetVisible(false);
  if (homeButton != nullptr) homeButton->SetVisible(true);
  // One save after the branches covers whichever reward was booked.
  user.Save();
}

// Reads rewardID_ when the transition ends, so SetData has to have run by then for the flight to
// match the reward.
void LevelUpView::OnAniComplete() {
  if (!onRewardShown || !comp) return;
  onRewardShown(rewardID_, round_screen::Elem(*comp, "n25"));
}

// Acts on the type stored by SetHomeButton. The screen-opening types set the state and then share
// the log and hide at the end; the two play types prepare a round first, hide the view before
// NEWPLAY is set, save and return early.
void LevelUpView::OnHomeClick() {
  if (_services != nullptr && _services->soundService != nullptr) {
    _services->soundService->PlayEffect("buttonSound");
  }
  UserData& user = UserData::GetInstance();
  GameControler* controller = GameControler::GetInstance();
  auto setState = [controller](GameState s) {
    if (controller != nullptr) controller->setGameState(s);
  };
  std::string value;
  if (homeType_ == "HOME") {
    setState(GameState::HOME);
    value = "Click_Button_Home";
  } else if (homeType_ == "UPGRADE") {
    setState(GameState::UPGRADE);
    value = "Click_Button_Upgrade";
  } else if (homeType_ == "BULLET") {
    setState(GameState::BULLETSHOP);
    value = "Click_Button_Bullet";
  } else if (homeType_ == "TASK") {
    setState(GameState::TASK);
    value = "Click_Button_Task";
  } else if (homeType_ == "CHAOSPLAY") {
    user.mode = GameMode::CHAO_MODE;
    user.IsTryTankPlay = false;
    user.IsTryBulletPlay = false;
    // Copied ahead of NewPlay, so it is the tank held before the new round is prepared. The TANK
    // branch copies the other way.
    user.localData.LastTankID = user.playerData.ID;
    user.NewPlay();
    value = "Click_Button_CHAOPLAY";
    Log(value);
    DoHide();
    setState(GameState::NEWPLAY);
    user.Save();
    return;
  } else if (homeType_ == "TANK") {
    user.IsTryTankPlay = false;
    user.IsTryBulletPlay = false;
    user.NewPlay();
    // Assigned after NewPlay, so these values stand whatever that call writes. At level 5, for
    // example, SetData put 3 into LastTankID and the round starts with tank 3.
    user.playerData.ID = user.localData.LastTankID;
    user.playerData.BulletID = user.localData.LastBulletUID;
    value = "Click_Button_Tank";
    Log(value);
    DoHide();
    setState(GameState::NEWPLAY);
    user.Save();
    return;
  } else {
    DoHide();
    return;
  }
  Log(value);
  DoHide();
}
