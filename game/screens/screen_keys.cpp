#include "game/screens/screen_keys.h"

#include <algorithm>
#include <vector>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_root.h"
#include "game/screens/leave_round_view.h"
#include "game/screens/screen_view.h"
#include "game/shell/game_controler.h"

namespace ScreenKeys {
namespace {

struct PanelKeys {
  const engine::UIElement* panel;
  engine::UIElement* escape;
  engine::UIElement* enter;
};

// Never destroyed: screens the UI registry drops at process exit still forget their keys here.
std::vector<PanelKeys>& Panels() {
  static auto* panels = new std::vector<PanelKeys>();
  return *panels;
}

// A key is a press: an element the player could not press now is not pressed by a key either.
bool Pressable(const engine::UIElement* e, const engine::UIElement* panel) {
  if (e == nullptr || !e->onScreen() || !e->enabled()) return false;
  for (const engine::UIElement* p = e; p != nullptr && p != panel; p = p->parent()) {
    if (!p->touchable() || !p->enabled()) return false;
  }
  return true;
}

}  // namespace

void SetButtons(const engine::UIElement* panel, engine::UIElement* escape,
                engine::UIElement* enter) {
  Forget(panel);
  Panels().push_back({panel, escape, enter});
}

void Forget(const engine::UIElement* panel) {
  std::erase_if(Panels(), [panel](const PanelKeys& k) { return k.panel == panel; });
}

bool Press(ScreenKey key) {
  engine::UIRoot* root = engine::UIRoot::Current();
  if (root != nullptr && root->focus() != nullptr) {
    root->SetFocus(nullptr);
    return true;
  }
  // The topmost shown screen takes the key: the topmost full-screen panel on the root (small
  // things such as flying coins do not count, nor a screen still fading out), when it is one of
  // these screens.
  ScreenView* top = nullptr;
  const auto& screens = ScreenView::LiveScreens();
  if (root != nullptr) {
    const auto& children = root->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const engine::UIElement* panel = it->get();
      if (!panel->shown()) continue;
      const engine::Vector2 size = panel->size() * panel->scale().x;
      if (size.x * 2.0f < root->width() || size.y * 2.0f < root->height()) continue;
      auto owner = std::find_if(screens.begin(), screens.end(),
                                [panel](ScreenView* s) { return s->component() == panel; });
      if (owner != screens.end() && !(*owner)->IsShow()) continue;  // closing
      if (owner != screens.end()) {
        top = *owner;
      } else {
        auto keys = std::find_if(Panels().begin(), Panels().end(),
                                 [panel](const PanelKeys& k) { return k.panel == panel; });
        if (keys != Panels().end()) {
          engine::UIElement* target = key == ScreenKey::Escape ? keys->escape : keys->enter;
          if (!Pressable(target, panel)) return false;
          target->Click();
          return true;
        }
      }
      break;
    }
  }
  if (top != nullptr) {
    engine::UIElement* target = top->KeyTarget(key == ScreenKey::Escape);
    if (target == nullptr) return false;
    target->Click();
    return true;
  }
  // Another game screen on top (the round's own, the level-up) keeps its keys to itself, except
  // that Escape during a round asks whether to leave.
  GameControler* controller = GameControler::GetInstance();
  if (key == ScreenKey::Escape && controller != nullptr &&
      controller->gameState() == GameState::PLAYING) {
    LeaveRoundView::Instance().DoShow();
    return true;
  }
  return false;
}

}  // namespace ScreenKeys
