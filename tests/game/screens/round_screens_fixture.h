#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/joystick_kit.h"
#include "engine/input/virtual_joystick.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_root.h"
#include "game/battle/entity_service.h"
#include "game/entity/game_entity.h"
#include "game/profile/temp_tank_data.h"
#include "game/rounds/game_create_service.h"
#include "game/rounds/i_map_logic.h"
#include "game/screens/game_view.h"
#include "game/screens/round_hud.h"
#include "game/shell/services.h"
#include "game/shell/shell_fixture.h"

// An arena logic that ranks records the test hands it.
class ListedMap : public IMapLogic {
 public:
  const std::vector<TempTankData*>& GetPlayersData() override { return ranked; }
  void Init(Contexts*, Services*) override {}
  void Execute(float) override {}
  void InitObjects() override {}
  void RemoveObjects() override {}
  void DestroyMap() override {}
  std::vector<TempTankData*> ranked;
};

// A started game with a 1280 x 720 UI root and the player's tank made, ready to show the
// in-round screens. Frames are stepped by hand: Step(dt) starts a frame of `dt` seconds and
// delivers the main entity's per-frame clock to the shown HUD, as the event systems do.
class RoundScreensTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The home page of start-up holds elements of the package: it goes before the package.
    UIManager::ResetRegistry();
    engine::UIPackage::RemovePackage("caozuo");
    services = controller->service;
    ASSERT_NE(services, nullptr);
    profile().mode = GameMode::CLASSIC_MODE;
    profile().NewPlay();
    player = services->entityService->CreatePlayerEntity({0.0f, 0.0f});
    ASSERT_NE(player, nullptr);
    services->uiManager->AttachSticks(Kit());
    savedMap = services->createService->map;
    services->createService->map = &map;
  }

  void TearDown() override {
    services->createService->map = savedMap;
    UIManager::ResetRegistry();
    ShellFixture::TearDown();
  }

  // Shows the round's screen in `mode` and returns its HUD.
  RoundHud* ShowHud(GameMode mode) {
    profile().mode = mode;
    UIManager::ShowUI(UIType::GameView);
    auto* view = UIManager::GetUI<GameView>(UIType::GameView);
    return view != nullptr ? view->childView() : nullptr;
  }

  // `dt` is split into frames of at most 0.1 s.
  void Step(float dt) {
    do {
      const float frame = std::min(dt, 0.1f);
      dt -= frame;
      time.BeginFrame(frame);
      root.Update(frame);
      if (auto* view = UIManager::GetUI<GameView>(UIType::GameView);
          view != nullptr && view->childView() != nullptr && view->IsShow()) {
        view->childView()->OnUpdateGameTime(services->mainEntity, true);
      }
    } while (dt > 1e-6f);
  }

  static std::string TextOf(const engine::UIComponent& comp, const char* path) {
    const engine::UIElement* e = comp.GetChildByPath(path);
    return e != nullptr && e->AsComponent() == nullptr
               ? const_cast<engine::UIElement*>(e)->AsText()->text()
               : std::string("<missing ") + path + ">";
  }

  // The sticks outlive the fixture: the input systems, torn down with the scene after the test's
  // own members, let go of them then.
  static engine::JoystickKit& Kit() {
    static engine::JoystickKit kit;
    return kit;
  }

  engine::UIRoot root{1280, 720};
  Services* services = nullptr;
  GameEntity* player = nullptr;
  ListedMap map;
  IMapLogic* savedMap = nullptr;
};
