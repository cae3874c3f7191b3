/*
 * Connects the shared stick handlers in Initialize; constructing the system connects nothing.
 */
#include "game/input/control_bar_system.h"

ControlBarSystem::ControlBarSystem(Contexts* contexts, Services* services)
    : StickInputSystem(contexts, services) {}

void ControlBarSystem::Initialize() {
  Subscribe(/*dirMoveStartOnTouch=*/true);
}
