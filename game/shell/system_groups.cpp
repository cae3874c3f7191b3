/*
 * Fills the two system groups with their systems when they are constructed. The input group takes
 * one system chosen by a config flag, while the simulation group takes a fixed list whose order
 * matters.
 */
#include "game/shell/system_groups.h"

#include "game/battle/destroy_system.h"
#include "game/battle/fire_system.h"
#include "game/battle/level_system.h"
#include "game/battle/move_system.h"
#include "game/battle/pot_indicator_system.h"
#include "game/config/game_config.h"
#include "game/input/control_bar_system.h"
#include "game/input/pc_input_system.h"
#include "game/presentation/add_view_system.h"
#include "game/rounds/ai_runtime_system.h"
#include "game/rounds/ai_system.h"
#include "game/rounds/game_condition_system.h"
#include "game/rounds/game_state_system.h"

InputSystems::InputSystems(Contexts* contexts) : engine::ecs::Feature("Input Systems") {
  // The choice is made once, in the constructor; a later change of the flag does not swap the
  // system.
  if (GameConfig::IsMobile) {
    Emplace<ControlBarSystem>(contexts);
  } else {
    Emplace<PCInputSystem>(contexts);
  }
}

// The calls below set the order, so moving a line changes which system sees another's results
// first.
MachineSystems::MachineSystems(Contexts* contexts) : engine::ecs::Feature("Machine Systems") {
  Emplace<GameStateSystem>(contexts);
  Emplace<GameConditionSystem>(contexts);
  Emplace<LevelSystem>(contexts);
  Emplace<AddViewSystem>(contexts);
  Emplace<AISystem>(contexts);
  Emplace<AIRuntimeSystem>(contexts);
  Emplace<PotIndicatorSystem>(contexts);
  Emplace<MoveSystem>(contexts);
  Emplace<FireSystem>(contexts);
  Emplace<DestroySystem>(contexts);
}
