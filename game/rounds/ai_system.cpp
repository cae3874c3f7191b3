/*
 * Equips opponents with nodes and strips them again as their Active component changes: the trigger
 * collects entities, Filter drops the unsuitable ones, and Active's value chooses between Wake and
 * Sleep. Wake adds holders in INIT, which AIRuntimeSystem then steps frame by frame. Sleep removes
 * the holders and gives up the nodes, so that a later Wake starts from fresh INIT states.
 */
#include "game/rounds/ai_system.h"

#include "game/battle/i_pot_logic.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/presentation/pool_service.h"
#include "game/profile/user_data.h"
#include "game/rounds/ai_node_registration.h"
#include "game/rounds/i_ai_node.h"
#include "game/shell/services.h"

AISystem::AISystem(Contexts* contexts, Services* services)
    : engine::ecs::ReactiveSystem<GameEntity>(contexts->game, GameMatcher::Active(),
                                              engine::ecs::GroupEvent::Added),
      _contexts(contexts),
      _service(services) {
  RegisterAINodes();
}

// Looks in the meta context when no services were passed to the constructor, and keeps what it
// finds; until then each call tries again, so the services may be registered after this system is
// built.
Services* AISystem::services() {
  if (_service == nullptr && _contexts->meta.hasServices()) {
    _service = _contexts->meta.services()->instance;
  }
  return _service;
}

// Checked when the collected entities are processed, because one may have lost a component since
// the trigger.
bool AISystem::Filter(GameEntity& entity) {
  return entity.hasAI() && entity.hasActive();
}

void AISystem::ExecuteCollected(std::vector<GameEntity*>& entities) {
  for (GameEntity* e : entities) {
    if (e->active()->value) {
      Wake(*e);
    } else {
      Sleep(*e);
    }
  }
}

void AISystem::Wake(GameEntity& e) {
  // A tank already on its way out gets nothing the destruction system would have to take back.
  if (e.hasDestroyed()) return;
  Services* s = services();
  if (s == nullptr || s->poolService == nullptr) return;
  PoolService& pool = *s->poolService;
  const GameMode mode = UserData::GetInstance().mode;
  if (mode != GameMode::TEAM_3V3_MODE) {
    // Nodes already held (a wake without a sleep between) are kept rather than stacked.
    if (!e.hasAIAttackLogic()) {
      e.AddAIAttackLogic(AILogicState::INIT, pool.Spawn<IAINode>("ClassicAttackAI"));
    }
    if (!e.hasAIBrainLogic()) {
      const char* brain = mode == GameMode::CHAO_MODE ? "ChaosWaySearchAI" : "ClassicWaySearchAI";
      e.AddAIBrainLogic(AILogicState::INIT, pool.Spawn<IAINode>(brain));
    }
  }
  if (!e.hasTrail()) e.AddTrail(AILogicState::INIT, pool.Spawn<IPotLogic>("TrailLogic1"));
}

void AISystem::Sleep(GameEntity& e) {
  Services* s = services();
  PoolService* pool = s != nullptr ? s->poolService : nullptr;
  if (e.hasAIAttackLogic()) {
    // The pointer is read before its holder is removed, and the node goes back last, so the pool
    // cannot hand out a node that this entity still refers to.
    IAINode* node = e.aIAttackLogic()->logic;
    e.RemoveAIAttackLogic();
    if (pool != nullptr) pool->Destroy(node);
  }
  if (e.hasAIBrainLogic()) {
    IAINode* brain = e.aIBrainLogic()->logic;
    if (brain != nullptr) {
      brain->Over(_contexts, &e);  // cancels its request, returns itself, removes the component
    }
    // Reached with the holder still present when the brain was null and Over was not called; left
    // in place, it would keep the next Wake from adding a brain.
    if (e.hasAIBrainLogic()) e.RemoveAIBrainLogic();
  }
  if (e.hasTrail()) {
    IPotLogic* logic = e.trail()->logic;
    e.RemoveTrail();
    if (pool != nullptr) pool->Destroy(logic);
  }
}
