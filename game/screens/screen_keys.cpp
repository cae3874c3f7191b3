#include "game/screens/screen_keys.h"

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_root.h"
#include "game/screens/leave_round_view.h"
#include "game/screens/screen_view.h"
#include "game/shell/game_controler.h"

namespace ScreenKeys {

bool Press(ScreenKey key) {
  engine::UIRoot* root = engine::UIRoot::Current();
  if (root != nullptr && root->focus() != nullptr) {
    root->SetFocus(nullptr);
    return true;
  }
  // The topmost shown screen takes the key.
  ScreenView* top = nullptr;
  int topIndex = -1;
  for (ScreenView* screen : ScreenView::LiveScreens()) {
    engine::UIComponent* c = screen->component();
    if (c == nullptr || !screen->IsShow() || !c->onScreen()) continue;
    int index = c->childIndex();
    if (index > topIndex) {
      topIndex = index;
      top = screen;
    }
  }
  if (top != nullptr) {
    engine::UIElement* target = top->KeyTarget(key == ScreenKey::Escape);
    if (target == nullptr) return false;
    target->Click();
    return true;
  }
  GameControler* controller = GameControler::GetInstance();
  if (key == ScreenKey::Escape && controller != nullptr &&
      controller->gameState() == GameState::PLAYING) {
    LeaveRoundView::Instance().DoShow();
    return true;
  }
  return false;
}

}  // namespace ScreenKeys
