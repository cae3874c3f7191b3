/*
 * Lays out a week of login rewards once in Init and lets one day be claimed. Init compares each
 * day with the login count and leaves the open day in claimable_, which the day items and both
 * buttons consult. Claim grants the reward and arms closeDelay_; Tick, registered while the screen
 * is shown, counts it down and hides the screen.
 */
#include "game/screens/sign_view.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_text.h"
#include "game/profile/user_data.h"
#include "game/screens/result_view.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

void SignView::Init() {
  Build("qiandao");
  SetKeys("btn_close", "btn_ok");
  UserData& profile = UserData::GetInstance();
  rewards_ = profile.GetSignInRewards();
  int count = profile.GetConsecutiveLogInNum();
  sc::Log("Screen_Sign", "Sign Day", static_cast<long long>(count));
  // With a count of 2, days 0 and 1 are checked, day 2 becomes claimable_ and days 3 to 6 are
  // dimmed and locked. A count of 7 or more matches no day, so claimable_ stays -1.
  for (int i = 0; i < 7; ++i) {
    std::string day = "day" + std::to_string(i);
    engine::UIComponent& item = Comp(day);
    Text(day + ".day").SetText("Day " + std::to_string(i + 1));
    item.AddClickHandler([this, i](engine::UIElement&) {
      if (i == claimable_) Claim();
    });
    if (i < count) {
      Elem(day + ".check").SetVisible(true);
      item.SetTouchable(false);
    } else if (i == count) {
      claimable_ = i;
      Elem(day + ".check").SetVisible(false);
      item.SetTouchable(true);
    } else {
      Elem(day + ".check").SetVisible(false);
      item.SetAlpha(0.5f);
      item.SetTouchable(false);
    }
    const std::string reward =
        i < static_cast<int>(rewards_.size()) ? rewards_[static_cast<std::size_t>(i)] : "";
    std::string text;
    std::string picture;
    if (reward.rfind("m_", 0) == 0) {
      text = "+ " + sc::RewardAmount(reward);
      picture = "ui://48zcuii6qf0qwyf1";
    } else if (reward.rfind("d_", 0) == 0) {
      text = "+ " + sc::RewardAmount(reward);
      picture = "ui://48zcuii6qf0qwyez";
    } else if (reward.rfind("b_", 0) == 0) {
      text = "SwordFire";
      picture = "Images/b24";
    } else if (reward.rfind("t_", 0) == 0) {
      text = "Scorpion";
      picture = "ui://48zcuii6ov38wygr";
    }
    Text(day + ".reward").SetText(text);
    Loader(day + ".icon").SetUrl(picture);
  }
  // After a claim claimable_ is already -1, so a second press during the short delay hides the
  // screen at once.
  auto claimOrClose = [this] {
    if (claimable_ >= 0) {
      Claim();
    } else {
      UIManager::HideUI(UIType::SignView);
    }
  };
  OnClick("btn_ok", claimOrClose);
  OnClick("btn_close", claimOrClose);
}

void SignView::DoShow() {
  if (!BeginShow()) return;
  Place();
  PlayOpen();
  RegisterTick();
  sc::Log("Screen_Sign", "Behavior", "Show");
}

void SignView::Claim() {
  if (claimable_ < 0) return;
  int day = claimable_;
  std::string name = "day" + std::to_string(day);
  Elem(name + ".check").SetVisible(true);
  Elem(name).SetTouchable(false);
  // Cleared before the reward is granted, so a repeated call stops at the check above and cannot
  // grant the day twice.
  claimable_ = -1;
  UserData& profile = UserData::GetInstance();
  const std::string& reward = rewards_[static_cast<std::size_t>(day)];
  profile.TakeSignInReward(reward);
  if (auto* result = UIManager::GetUI<ResultView>(UIType::ResultView)) {
    engine::UIElement& item = Elem(name);
    if (reward.rfind("m_", 0) == 0) result->flyCoin(item, {item.width() * 0.5f, 0.0f});
    if (reward.rfind("d_", 0) == 0) result->flyDiamond(item);
    result->UpdatePlayerInfo();
  }
  sc::RefreshHomePage();
  // Starts the countdown in Tick: with a dt of 0.1 the value goes from 0.2 to 0.1 to 0, and the
  // second tick hides the screen.
  closeDelay_ = 0.2f;
}

void SignView::Tick(float dt) {
  // A negative delay means no countdown is running.
  if (closeDelay_ < 0.0f) return;
  closeDelay_ -= dt;
  if (closeDelay_ <= 0.0f) {
    closeDelay_ = -1.0f;
    UIManager::HideUI(UIType::SignView);
  }
}

void SignView::DoHide() {
  GUIViewBase::DoHide();
  UnregisterTick();
  // Drops a countdown still pending when the screen is hidden early; otherwise it would go on at
  // the next show and close the screen.
  closeDelay_ = -1.0f;
  HideWithClose();
}
