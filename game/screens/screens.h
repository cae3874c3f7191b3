#pragma once

#include "game/screens/gui_view_base.h"

// The twenty screen classes of the type table. Screens with a unit of their own are included
// here; the others are plain shells that only show and hide until their unit lands.
#include "game/screens/disconnect_view.h"
#include "game/screens/fly_kill.h"
#include "game/screens/game_loading_view.h"
#include "game/screens/game_view.h"
#include "game/screens/kill_effect_view.h"
#include "game/screens/level_up_view.h"
#include "game/screens/time_over_view.h"

#define TANKARENA_PLAIN_SCREEN(cls)         \
  class cls : public GUIViewBase {          \
   public:                                  \
    cls() { Init(); }                       \
    void DoShow() override { BeginShow(); } \
  };
TANKARENA_PLAIN_SCREEN(HomePageView)
TANKARENA_PLAIN_SCREEN(SettingView)
TANKARENA_PLAIN_SCREEN(HelpView)
TANKARENA_PLAIN_SCREEN(ReLifeView)
TANKARENA_PLAIN_SCREEN(ReWardView)
TANKARENA_PLAIN_SCREEN(ReWardView2)
TANKARENA_PLAIN_SCREEN(ReWardView3)
TANKARENA_PLAIN_SCREEN(ResultView)
TANKARENA_PLAIN_SCREEN(PlayerInfoView)
TANKARENA_PLAIN_SCREEN(TaskView)
TANKARENA_PLAIN_SCREEN(TankUpgradeView)
TANKARENA_PLAIN_SCREEN(BulletShopView)
TANKARENA_PLAIN_SCREEN(SignView)
#undef TANKARENA_PLAIN_SCREEN
