/*
 * Offers extra coins for watching an advertisement once a round is over. A paid-out advertisement
 * leads to ReWardView2, which adds the bonus; failure, a missing service and the "next" button all
 * lead to the RESULT state. No coins are booked here.
 */
#include "game/screens/re_ward_view.h"

#include "engine/ui/ui_component.h"
#include "game/ads/ad_service.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {
constexpr const char* kScreen = "Screen_ExtraBounce_AD";
}

void ReWardView::Init() {
  Build("Component9");
  SetKeys("btn_next", "btn_reward");
  OnClick("btn_reward", [this] {
    sc::Log(kScreen, "Behavior", "Click_Button_OK");
    sc::Log("Advertisement", "Reward_Show", kScreen);
    PlaySound("buttonSound");
    // Captures nothing, so it can run after the click handler has returned. Each branch hides this
    // view, whatever the advertisement reports.
    auto outcome = [](ADState state) {
      if (state == ADState::RAD_SUCCESS) {
        UIManager::ShowUI(UIType::ReWardView2);
        UIManager::HideUI(UIType::ReWardView);
        sc::Log("Advertisement", "Reward_Complete", kScreen);
      } else {
        UIManager::HideUI(UIType::ReWardView);
        sc::Log("Advertisement", "Reward_Cancel", kScreen);
        sc::SetGameState(GameState::RESULT);
      }
    };
    if (ADService* ads = sc::Ads()) {
      ads->ShowRewardAD(outcome);
    } else {
      outcome(ADState::RAD_FAILD);
    }
  });
  OnClick("btn_next", [this] {
    PlaySound("buttonSound");
    UIManager::HideUI(UIType::ReWardView);
    sc::SetGameState(GameState::RESULT);
    sc::Log(kScreen, "Behavior", "Click_Button_Skip");
  });
}

void ReWardView::DoShow() {
  if (!BeginShow()) return;
  // The opening animation plays on the first show of this object only; later shows just place the
  // view.
  if (!opened_) {
    opened_ = true;
    PlayOpen();
  }
  Place();
  sc::Log(kScreen, "Behavior", "Show");
}

void ReWardView::DoHide() {
  GUIViewBase::DoHide();
  HideComponent();
}
