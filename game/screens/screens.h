#pragma once

#include "game/screens/gui_view_base.h"

// The twenty screen classes. Each shows and hides through the screen life of GUIViewBase; the
// layouts they build and fill arrive with the UI toolkit, one file per screen.
#define TANKARENA_SCREEN_CLASS(member, cls, component) \
  class cls : public GUIViewBase {                     \
   public:                                             \
    cls() { Init(); }                                  \
    void DoShow() override { BeginShow(); }            \
  };
TANKARENA_UI_TYPES(TANKARENA_SCREEN_CLASS)
#undef TANKARENA_SCREEN_CLASS
