/*
 * Adds the bonus to the round's coins and counts it up on screen. The profile changes before the
 * count starts, so closing early costs nothing; the result screen pays out the raised total.
 */
#include "game/screens/re_ward_view2.h"

#include <algorithm>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_text.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"

namespace sc = screen_common;

// 100 coins give 80, 99 give 79 (from 79.2), and 0 or 1 give the minimum of 1.
int ReWardView2::Bonus(int coins) {
  return std::max(1, static_cast<int>(static_cast<double>(coins) * 0.8));
}

void ReWardView2::Init() {
  Build("Component10");
  SetKeys("close", "close");
  OnClick("close", [this] {
    PlaySound("buttonSound");
    sc::SetGameState(GameState::RESULT);
  });
}

void ReWardView2::DoShow() {
  if (!BeginShow()) return;
  PlayOpen();
  Place();
  Text("coin").SetText("+0");
  UserData& profile = UserData::GetInstance();
  int bonus = Bonus(profile.roundRounceMoeny);
  sc::Log("Screen_ExtraBounce_AD", "Behavior", "Show_Bounce_" + std::to_string(bonus));
  // Every show that gets this far adds a bonus.
  profile.roundRounceMoeny += bonus;
  count_.Start(
      0, bonus, 2.0f, [this](int v) { Text("coin").SetText("+" + std::to_string(v)); },
      [this] { PlaySound("coinSound"); });
}

void ReWardView2::DoHide() {
  GUIViewBase::DoHide();
  count_.Stop();
  HideComponent();
}
