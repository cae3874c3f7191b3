/*
 * Steers an opponent tank along paths it requests. Init resets the node for a tank; Execute then
 * runs a timed search step and a steering step, and the search's callback stores the path that
 * steering follows. The flag _canSearchAgain holds back new searches until an answer has come, and
 * use_ ties each answer to the use that asked for it. Over ends a use: it drops the path claim,
 * takes the brain off the tank and hands the node to the pool, so Init must run before the node
 * drives again.
 */
#include "game/rounds/way_search_ai.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/time.h"
#include "engine/nav/path.h"
#include "engine/nav/path_requester.h"
#include "engine/scene/scene_object.h"
#include "engine/world/find_in_parents.h"
#include "game/battle/entity_service.h"
#include "game/battle/view_access.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/input/controler_manager.h"
#include "game/presentation/path_seeker.h"
#include "game/presentation/pool_service.h"
#include "game/profile/temp_tank_data.h"
#include "game/profile/user_data.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

WaySearchAI::WaySearchAI() {
  if (GameControler* controller = GameControler::GetInstance()) _service = controller->service;
}

// Fills _service late when the controller did not exist at construction; the result can still be
// null, so callers check it.
Services* WaySearchAI::services(Contexts* contexts) {
  if (_service == nullptr && contexts != nullptr && contexts->meta.hasServices()) {
    _service = contexts->meta.services()->instance;
  }
  return _service;
}

engine::PathRequester* WaySearchAI::RequesterOf(GameEntity* e) {
  engine::SceneObject* object = ViewObjectOf(*e);
  if (object == nullptr) return nullptr;
  auto* seeker = engine::FindInParents<PathSeeker>(object);
  return seeker != nullptr ? seeker->requester() : nullptr;
}

void WaySearchAI::Init(Contexts* contexts, GameEntity* e) {
  // Raised before anything else is reset, so an answer still pending from the previous use no
  // longer matches the number its callback captured.
  ++use_;
  _TempTime = 0.0f;
  _ThinkInterval = 0.4f;
  services(contexts);
  ReLevel(e);
  _canSearchAgain = true;
  _destination = {0.0f, 0.0f};
  _currentWaypoint = -1;
  _minWayDistance = 2.0f;
  ReleasePath();
  _dir = {0.0f, 0.0f};
  _pathRequester = RequesterOf(e);
  if (e->hasAIBrainLogic()) e->aIBrainLogic()->state = AILogicState::EXECUTE;
}

// An opponent waking up matches the player: beginners (fewer than 3 kills this round) meet
// level-1 tanks, everyone else tanks of their own tank level and level.
void WaySearchAI::ReLevel(GameEntity* e) {
  // When the player, its record or this tank's record is missing, the tank keeps the levels it
  // already has.
  if (_service == nullptr || _service->entityService == nullptr) return;
  GameEntity* player = _service->entityService->player;
  if (player == nullptr || player->hasDestroyed() || !player->hasVehiclePlayingData()) return;
  const TempTankData* mine = player->vehiclePlayingData()->value;
  if (mine == nullptr || !e->hasVehiclePlayingData() || e->vehiclePlayingData()->value == nullptr)
    return;
  TempTankData& theirs = *e->vehiclePlayingData()->value;
  int level = 1;
  // With 2 kills the opponent gets tank level 1 and level 1; from 3 kills on both are drawn from
  // the player's own values.
  if (mine->Kill < 3) {
    theirs.TankLevel = 1;
  } else {
    UserData& profile = UserData::GetInstance();
    theirs.TankLevel = profile.GetRandomLevel(mine->TankLevel, mine->TankLevel + 1);
    level = profile.GetRandomLevel(mine->Level, mine->Level + 1);
  }
  // Replace: a level the level system has not applied yet is superseded, not an error.
  e->ReplaceLevelUp(level);
}

// The result is false on both branches; a destroyed tank is reported through the state OVER
// instead.
bool WaySearchAI::Execute(Contexts*, GameEntity* e, float dealtaTime) {
  if (e->hasDestroyed()) {
    if (e->hasAIBrainLogic()) e->aIBrainLogic()->state = AILogicState::OVER;
    return false;
  }
  WaySearch(e, dealtaTime);
  Movement(e, dealtaTime);
  return false;
}

void WaySearchAI::WaySearch(GameEntity* e, float dealtaTime) {
  _TempTime += dealtaTime;
  if (_TempTime < _ThinkInterval) return;
  // Restarts from zero even if no search follows, and drops the excess: with frames of 0.15 s the
  // step runs at 0.45 s, not 0.4 s, and a blocked search waits a full interval.
  _TempTime = 0.0f;
  if (!_canSearchAgain) return;
  if (_pathRequester == nullptr) _pathRequester = RequesterOf(e);  // the view came late
  if (_pathRequester == nullptr || !e->hasPosition()) return;
  const engine::Vector2 destination = ChooseDestination(e);
  if (engine::Vector2::Distance(e->position()->value, destination) >= _minWayDistance) {
    StartSearch(destination, e);
  }
}

void WaySearchAI::StartSearch(engine::Vector2 pos, GameEntity* e) {
  _destination = pos;
  _pathRequester->CancelCurrentRequest();
  // Cleared before StartPath, because an answer arriving inside that call sets it to true;
  // clearing it afterwards would block all later searches.
  _canSearchAgain = false;
  const std::uint64_t use = use_;
  callbackId_ =
      _pathRequester->StartPath(e->position()->value, _destination, [this, use](engine::Path* p) {
        if (use != use_) return;  // meant for a released use
        OnPathComplete(p);
      });
}

void WaySearchAI::OnPathComplete(engine::Path* p) {
  if (p == nullptr) {
    throw engine::Error("This function only handles ABPaths, do not use special path types");
  }
  // Claimed before the result is examined, so each claim has one matching release: here on
  // failure, otherwise in ReleasePath.
  p->Claim(this);
  if (p->Failed()) {
    p->Release(this);
  } else {
    ReleasePath();
    _path = p;
    _currentWaypoint = 0;
  }
  _canSearchAgain = true;
}

void WaySearchAI::Movement(GameEntity* e, float dealtaTime) {
  if (_path == nullptr || !e->hasPosition()) return;
  const auto& waypoints = _path->Waypoints();
  if (waypoints.empty()) return;
  const int last = static_cast<int>(waypoints.size()) - 1;
  if (_currentWaypoint < 0 || _currentWaypoint > last) _currentWaypoint = 0;
  const engine::Vector2 pos = e->position()->value;
  float d = engine::Vector2::Distance(pos, waypoints[static_cast<std::size_t>(_currentWaypoint)]);
  // Skips every waypoint already within reach in one frame: at distances 0.5, 1.5 and 3 the tank
  // heads for the third. The last waypoint is never skipped.
  while (d < _minWayDistance && _currentWaypoint < last) {
    ++_currentWaypoint;
    d = engine::Vector2::Distance(pos, waypoints[static_cast<std::size_t>(_currentWaypoint)]);
  }
  float m = 1.0f;
  // The root makes braking start gently: at 2 units the factor is 1, at 0.5 units it is sqrt(0.25)
  // = 0.5.
  if (d < _minWayDistance && _currentWaypoint == last) m = std::sqrt(d / _minWayDistance);
  _dir = (waypoints[static_cast<std::size_t>(_currentWaypoint)] - pos).Normalized();
  ControlerManager& controls = ControlerManager::GetInstance();
  controls.RotationDir(_dir, e, m);
  if (!e->hasFire()) controls.RotationPot(_dir, e, dealtaTime);
}

void WaySearchAI::Break(Contexts*, GameEntity*) {}

void WaySearchAI::Over(Contexts* contexts, GameEntity* e) {
  ++use_;
  if (e->hasAIBrainLogic()) e->aIBrainLogic()->state = AILogicState::OVER;
  if (_pathRequester != nullptr) {
    // Only the requester still on the tank's view is ours to touch: a view handed back to its
    // pool has dropped its requester with it.
    if (RequesterOf(e) == _pathRequester) {
      _pathRequester->CancelCurrentRequest();
      _pathRequester->RemoveCallback(callbackId_);
    }
    ReleasePath();
  }
  _pathRequester = nullptr;
  _canSearchAgain = true;
  if (e->hasAIBrainLogic()) {
    // Fetched before the component is removed, since the pointer is reached through it. The pool
    // gets the node last, as nothing here may use it after that.
    IAINode* node = e->aIBrainLogic()->logic;
    e->RemoveAIBrainLogic();
    Services* s = services(contexts);
    if (s != nullptr && s->poolService != nullptr) s->poolService->Destroy(node);
  }
}

void WaySearchAI::ReleasePath() {
  if (_path != nullptr) _path->Release(this);
  _path = nullptr;
}
