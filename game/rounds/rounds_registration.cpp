/*
 * Ties the two arena logic classes to string names in the behaviour registry, so they can be
 * attached by name.
 */
#include "game/rounds/rounds_registration.h"

#include "engine/scene/behaviour_registry.h"
#include "game/rounds/chao_map_logic.h"
#include "game/rounds/classic_map_logic.h"

void RegisterRoundBehaviours() {
  engine::BehaviourRegistry::Register<ClassicMapLogic>("ClassicMapLogic");
  engine::BehaviourRegistry::Register<ChaoMapLogic>("ChaoMapLogic");
}
