/*
 * Drives the opponents' nodes and the tanks' track marks as small state machines: a holder
 * component stores a state, and the state picks the one call made on the node in that frame.
 * AISystem adds the opponents' holders in INIT, and a node such as ClassicAttackAI moves its own
 * state on; nothing here writes a state. The three passes share one entity buffer, which each
 * refills before walking it.
 */
#include "game/rounds/ai_runtime_system.h"

#include "engine/core/time.h"
#include "engine/ecs/group.h"
#include "game/battle/i_pot_logic.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/rounds/ai_node_registration.h"
#include "game/rounds/i_ai_node.h"

AIRuntimeSystem::AIRuntimeSystem(Contexts* contexts) : _contexts(contexts) {
  GameContext& game = contexts->game;
  _brainGroup = game.GetGroup(GameMatcher::AIBrainLogic());
  _vehicleGroup = game.GetGroup(
      GameMatcher::AllOf({GameMatcher::Vehicle(), GameMatcher::Trail(), GameMatcher::View()}));
  _aiAttackGroup = game.GetGroup(GameMatcher::AIAttackLogic());
  // AISystem registers the same classes, so it does not matter which of the two systems is built
  // first.
  RegisterAINodes();
}

void AIRuntimeSystem::Execute() {
  // Outside PLAYING no node is stepped, so states stay as they are and timers fed by the frame
  // time, such as TempTime in ClassicAttackAI, stand still.
  if (UserData::GetInstance().state != PlayerState::PLAYING) return;
  const float d = engine::Time::Shared().deltaTime();
  RunBrains(d);
  RunAttackNodes(d);
  RunTrails(d);
}

namespace {

// One step of a node by its holder's state.
void Step(IAINode* node, AILogicState state, Contexts* contexts, GameEntity* e, float d) {
  if (node == nullptr) return;
  // One call per frame: a node whose Init sets EXECUTE gets its first Execute on the next frame.
  switch (state) {
    case AILogicState::INIT:
      node->Init(contexts, e);
      break;
    case AILogicState::EXECUTE:
      node->Execute(contexts, e, d);
      break;
    case AILogicState::BRAKE:
      node->Break(contexts, e);
      break;
    case AILogicState::OVER:
      node->Over(contexts, e);
      break;
  }
}

}  // namespace

// Each pass walks a snapshot: nodes remove their own components (Over) while it runs, so an
// entity of the snapshot is checked again before it is stepped.
void AIRuntimeSystem::RunBrains(float d) {
  _brainGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed()) return;
    if (!e->hasAIBrainLogic()) continue;
    // Node and state are handed over as copies, so Step does not read the component again after
    // Over has removed it.
    Step(e->aIBrainLogic()->logic, e->aIBrainLogic()->state, _contexts, e, d);
  }
}

void AIRuntimeSystem::RunAttackNodes(float d) {
  _aiAttackGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed()) return;
    if (!e->hasAIAttackLogic()) continue;
    Step(e->aIAttackLogic()->logic, e->aIAttackLogic()->state, _contexts, e, d);
  }
}

void AIRuntimeSystem::RunTrails(float d) {
  _vehicleGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed()) return;
    if (!e->hasTrail() || e->trail()->logic == nullptr) continue;
    IPotLogic* logic = e->trail()->logic;
    switch (e->trail()->state) {
      case AILogicState::INIT:
        logic->start(_contexts, e);
        break;
      case AILogicState::EXECUTE:
        logic->update(_contexts, e, d);
        break;
      case AILogicState::OVER:
        logic->over(_contexts, e);
        break;
      case AILogicState::BRAKE:
        break;
    }
  }
}
