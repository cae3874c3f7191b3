/*
 * Binds each node name to its concrete class, so that a spawn by string, such as those in
 * AISystem, yields the matching type.
 */
#include "game/rounds/ai_node_registration.h"

#include "game/presentation/pool_service.h"
#include "game/rounds/chaos_way_search_ai.h"
#include "game/rounds/classic_attack_ai.h"
#include "game/rounds/classic_way_search_ai.h"

void RegisterAINodes() {
  PoolService::RegisterClass<ClassicWaySearchAI>("ClassicWaySearchAI");
  PoolService::RegisterClass<ChaosWaySearchAI>("ChaosWaySearchAI");
  PoolService::RegisterClass<ClassicAttackAI>("ClassicAttackAI");
}
