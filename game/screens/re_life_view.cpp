/*
 * Offers a revival under a countdown and turns the answer into a game state. DoShow resets the
 * counter and starts ticking; then either a button or the tenth tick of the counter leads on.
 * OnContinue hides the view and requests the advertisement, whose result chooses between REPLAY
 * and OVER, while OnCancel goes straight to OVER. IsUpdate is the switch that stops the countdown
 * once an answer is given.
 */
#include "game/screens/re_life_view.h"

#include <cmath>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "game/ads/ad_service.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {
constexpr const char* kScreen = "Screen_Revive_AD";
}

void ReLifeView::Init() {
  Build("youxifuhuo");
  SetKeys("btn_cancel", "btn_continue");
  OnClick("btn_continue", [this] { OnContinue(false); });
  OnClick("btn_cancel", [this] { OnCancel(); });
}

void ReLifeView::DoShow() {
  if (!BeginShow()) return;
  UserData& profile = UserData::GetInstance();
  const LocalGameData& data = profile.localData;
  delay = 10;
  timeTemp = 0.0f;
  Text("countdown").SetText("10");
  Loader("tank").SetUrl("Images/Tank/" + std::to_string(profile.playerData.ID));
  Place();
  PlayOpen();
  IsUpdate = true;
  Text("level1").SetText("Level " + std::to_string(data.PlayerLevel));
  Text("level2").SetText("Level " + std::to_string(data.PlayerLevel + 1));
  Bar("levelbar").SetMax(data.NextPlayerLevelExp);
  Bar("levelbar").SetValue(data.CurrentPlayerExp);
  int kill = profile.playerData.Kill;
  Text("kill1").SetText(std::to_string(kill));
  engine::UIProgressBar& killBar = Bar("killbar");
  // Beating the record fills the bar: 7 kills against a best of 5 give 7 of 7. With 3 kills it
  // shows 3 of 5 and "Max 5". A tie is not a new record.
  if (kill > data.MaxKillCountInHistory) {
    Text("kill2").SetText("New record");
    killBar.SetMax(kill);
  } else {
    Text("kill2").SetText("Max " + std::to_string(data.MaxKillCountInHistory));
    killBar.SetMax(data.MaxKillCountInHistory);
  }
  killBar.SetValue(kill);
  RegisterTick();
  sc::Log(kScreen, "Behavior", "Show");
}

// Counts whole steps of at least one second. The surplus of a frame is dropped when timeTemp
// returns to 0, so slow frames stretch the countdown slightly. Ten steps take delay from 10 to 0.
void ReLifeView::Tick(float dt) {
  if (!IsUpdate || !comp || !comp->visible()) return;
  timeTemp += dt;
  if (timeTemp < 1.0f) return;
  timeTemp = 0.0f;
  --delay;
  Text("countdown").SetText(std::to_string(delay));
  if (delay <= 0) {
    IsUpdate = false;
    OnContinue(true);
  }
}

// Both the button and the expired countdown end here; automatic only changes the logged events and
// the place name.
void ReLifeView::OnContinue(bool automatic) {
  IsUpdate = false;
  UIManager::HideUI(UIType::ReLifeView);
  UserData& profile = UserData::GetInstance();
  std::string place;
  if (automatic) {
    sc::Log(kScreen, "Behavior", "Auto_Time_Revive");
    place = std::string(kScreen) + "_Auto_Time";
  } else {
    sc::Log(kScreen, "Behavior", "Click_Button_OK");
    sc::Log(kScreen, "OKTime",
            static_cast<long long>(std::floor(profile.playerData.PlayTime)));
    place = std::string(kScreen) + "_Button_OK";
  }
  sc::Log("Advertisement", "Reward_Show", place);
  PlaySound("buttonSound");
  ADService* ads = sc::Ads();
  // Captures place by value and fetches the profile anew, so it doesn't depend on this view or on
  // locals that are gone by the time the advertisement ends. Success uses up one life; any other
  // state clears them and ends the round.
  auto outcome = [place](ADState state) {
    UserData& p = UserData::GetInstance();
    if (state == ADState::RAD_SUCCESS) {
      p.lifeCount -= 1;
      sc::Log("Advertisement", "Reward_Complete", place);
      sc::SetGameState(GameState::REPLAY);
    } else {
      sc::Log("Advertisement", "Reward_Cancel", place);
      p.lifeCount = 0;
      sc::SetGameState(GameState::OVER);
    }
  };
  // Without an advertisement service the offer counts as failed, so the game still moves on to
  // OVER.
  if (ads == nullptr) {
    outcome(ADState::RAD_FAILD);
    return;
  }
  ads->ShowRewardAD(outcome);
}

void ReLifeView::OnCancel() {
  IsUpdate = false;
  PlaySound("buttonSound");
  UIManager::HideUI(UIType::ReLifeView);
  UserData& profile = UserData::GetInstance();
  profile.lifeCount = 0;
  sc::SetGameState(GameState::OVER);
  sc::Log(kScreen, "Behavior", "Click_Button_Skip");
  sc::Log(kScreen, "SkipTime", static_cast<long long>(std::floor(profile.playerData.PlayTime)));
}

void ReLifeView::DoHide() {
  GUIViewBase::DoHide();
  // The cleanup runs only while the component is visible, so a repeated hide does not unregister
  // the tick twice.
  if (comp && comp->visible()) {
    UnregisterTick();
    IsUpdate = false;
    StopOpen();
    HideComponent();
  }
}
