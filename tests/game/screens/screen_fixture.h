#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../shell/shell_fixture.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text.h"
#include "game/config/game_config.h"
#include "game/screens/screen_view.h"

// A started game with a UI root: screens build their layouts from the shipped package, the UI
// clock runs with the frames, and elements are pressed by name as a player (or the bot) would.
class ScreenFixture : public ShellFixture {
 protected:
  void SetUp() override {
    loop.Add(engine::FrameStage::LateUpdate, [this] { ui.Update(time.deltaTime()); });
    ShellFixture::SetUp();
    UseDesktopAds(true);
  }
  void TearDown() override {
    ShellFixture::TearDown();
    GameConfig::IsMobile = false;
  }

  // Off phones every rewarded advertisement pays at once; on a phone with nothing loaded every
  // one is refused.
  static void UseDesktopAds(bool paying) { GameConfig::IsMobile = !paying; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  template <typename T>
  T& Screen(UIType type) {
    T* screen = UIManager::GetUI<T>(type);
    if (screen == nullptr) {
      UIManager::ShowUI(type);
      screen = UIManager::GetUI<T>(type);
    }
    EXPECT_NE(screen, nullptr);
    return *screen;
  }

  static engine::UIElement& Find(const ScreenView& screen, const std::string& path) {
    engine::UIElement* e = screen.component()->GetChildByPath(path);
    EXPECT_NE(e, nullptr) << path;
    return *e;
  }
  static void Press(const ScreenView& screen, const std::string& path) { Find(screen, path).Click(); }
  static engine::UIButton& ButtonOf(const ScreenView& screen, const std::string& path) {
    return *Find(screen, path).AsButton();
  }
  static std::string TextOf(const ScreenView& screen, const std::string& path);

  GameConfig& config() { return *controller->config; }

  engine::UIRoot ui{1280, 720};
};

inline std::string ScreenFixture::TextOf(const ScreenView& screen, const std::string& path) {
  engine::UIElement& e = Find(screen, path);
  return e.AsText() != nullptr ? e.AsText()->text() : std::string();
}
