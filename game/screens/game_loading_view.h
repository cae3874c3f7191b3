#pragma once

#include <memory>
#include <string>

#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
}

// The screen shown while a round loads. The first classic round shows the long form
// ("Component8", 6 s of loading: UserData.loadingShowTime = 6); every later show, and every
// chaos round, the short one ("Loading_8", 2 s, with its looping dots). The arenas finish a spawn
// only when their spawn progress reaches loadingShowTime.
class GameLoadingView : public GUIViewBase {
 public:
  static constexpr float kLongSeconds = 6.0f;
  static constexpr float kShortSeconds = 2.0f;

  GameLoadingView() { Init(); }
  ~GameLoadingView() override;

  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // The form in use: "Component8" or "Loading_8".
  const std::string& form() const { return form_; }
  engine::UIComponent* component() const { return comp.get(); }

 private:
  void Use(const char* form);

  std::shared_ptr<engine::UIComponent> comp;
  std::string form_;
};
