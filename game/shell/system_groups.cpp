#include "game/shell/system_groups.h"

#include "game/battle/destroy_system.h"
#include "game/battle/level_system.h"
#include "game/battle/move_system.h"
#include "game/rounds/game_condition_system.h"
#include "game/rounds/game_state_system.h"

InputSystems::InputSystems(Contexts*) : engine::ecs::Feature("Input Systems") {}

MachineSystems::MachineSystems(Contexts* contexts) : engine::ecs::Feature("Machine Systems") {
  Emplace<GameStateSystem>(contexts);
  Emplace<GameConditionSystem>(contexts);
  Emplace<LevelSystem>(contexts);
  // AddViewSystem
  // AISystem
  // AIRuntimeSystem
  // PotIndicatorSystem
  Emplace<MoveSystem>(contexts);
  // FireSystem
  Emplace<DestroySystem>(contexts);
}
