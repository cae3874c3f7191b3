#include "game/shell/system_groups.h"

InputSystems::InputSystems(Contexts*) : engine::ecs::Feature("Input Systems") {}

MachineSystems::MachineSystems(Contexts*) : engine::ecs::Feature("Machine Systems") {}
