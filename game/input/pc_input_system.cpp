/*
 * Subscribes on construction and overrides the two driving handlers, which test only that the
 * player's tank exists. The unnormalised vector is kept in _dir for the idle turret.
 */
#include "game/input/pc_input_system.h"

#include "game/entity/game_entity.h"
#include "game/input/controler_manager.h"

PCInputSystem::PCInputSystem(Contexts* contexts, Services* services)
    : StickInputSystem(contexts, services) {
  // The lambdas call the virtual handlers when an event arrives, so the overrides below are the
  // ones that run.
  Subscribe(/*dirMoveStartOnTouch=*/false);
}

void PCInputSystem::DirJoysticOnMoveSpeed(engine::Vector2 v) {
  GameEntity* player = Player();
  if (player == nullptr) return;
  _dir = v;
  ControlerManager::GetInstance().RotationDir(v.Normalized(), player);
  AttachTrail(player);
}

void PCInputSystem::DirJoysticOnMoveEnd() {
  ControlerManager::GetInstance().dirJoyState = JoySticControlState::TOUCH_END;
  GameEntity* player = Player();
  if (player == nullptr) return;
  StopDriving(player);
}
