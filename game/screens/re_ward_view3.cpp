/*
 * Displays a reward that the caller passes as a string. SetData fills in amount and icons, and
 * DoShow merely opens the view, so the two have to be paired by the caller.
 */
#include "game/screens/re_ward_view3.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_text.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

void ReWardView3::Init() {
  Build("Component13");
  SetKeys("close", "close");
  OnClick("close", [] { UIManager::HideUI(UIType::ReWardView3); });
}

void ReWardView3::SetData(const std::string& reward) {
  Text("amount").SetText("+" + sc::RewardAmount(reward));
  // The letter is looked for anywhere in the string, 'm' first: "m_1000" gets the coin icons and
  // "d_30" the diamond ones. With neither letter the icons stay as they were.
  if (reward.find('m') != std::string::npos) {
    Loader("icon_big").SetUrl("ui://caozuo/jinbi");
    Loader("icon_small").SetUrl("ui://caozuo/jinbix");
  } else if (reward.find('d') != std::string::npos) {
    Loader("icon_big").SetUrl("ui://caozuo/zuanshi1");
    Loader("icon_small").SetUrl("ui://caozuo/zuanshi2");
  }
}

void ReWardView3::DoShow() {
  if (!BeginShow()) return;
  PlayOpen();
  Place();
  // Nothing sets the shown amount before the show, so the event carries 0.
  sc::Log("Screen_ExtraBounce_Task", "Behavior", "Show_Bounce_" + std::to_string(count));
}

void ReWardView3::DoHide() {
  GUIViewBase::DoHide();
  HideComponent();
}
