/*
 * Picks the HUD for the round's mode and passes show and hide on to it. A HUD survives being
 * hidden and is reused until a show needs the other class.
 */
#include "game/screens/game_view.h"

#include "game/ads/zuv_log_event_manager.h"
#include "game/profile/user_data.h"
#include "game/screens/chao_game_view.h"
#include "game/screens/round_hud.h"

GameView::GameView() {
  Init();
}

GameView::~GameView() = default;

void GameView::DoShow() {
  if (IsShow()) return;
  GUIViewBase::DoShow();
  const GameMode mode = UserData::GetInstance().mode;
  const bool chaos = mode == GameMode::CHAO_MODE;
  const char* wanted = chaos ? "ChaoGameView" : "ClassicGameView";
  // Team mode has its own log suffix but shares the classic HUD, so going between those two modes
  // rebuilds nothing.
  const char* suffix = chaos                             ? "_Chao_Mode"
                       : mode == GameMode::TEAM_3V3_MODE ? "_Team_Mode"
                                                         : "_Classic_Mode";
  ZUVUtility::ZUVLogEventManager::LogEvent("Screen_Play", "Mode", std::string("Show") + suffix);
  if (_childViewName != wanted) {
    if (_childView) _childView->Destroy();
    _childView.reset();
    if (chaos) {
      _childView = std::make_unique<ChaoGameView>();
    } else {
      _childView = std::make_unique<ClassicGameView>();
    }
    _childViewName = wanted;
    // The raw pointer belongs to the HUD, so it must be fetched again after each replacement or it
    // would dangle.
    comp = _childView->component();
  }
  _childView->DoShow();
}

void GameView::DoHide() {
  GUIViewBase::DoHide();
  if (_childView) _childView->DoHide();
}
