#pragma once

#include <cstdint>

#include "engine/core/vector2.h"
#include "game/rounds/i_ai_node.h"

class Services;
namespace engine {
class Path;
class PathRequester;
}  // namespace engine

// What the two travelling brains share. Every 0.4 s, when no path request is outstanding, the
// brain picks a destination (ChooseDestination) and, unless the tank is within 2 units of it
// already, asks the tank's path requester for a way there; every frame it drives toward the
// current waypoint, slowing over the last 2 units of the path, and keeps the turret on the
// travel direction while no shot is being prepared.
//
// The requester is the one on the tank's view object (PathSeeker); a tank without one drives no
// paths. Answers arrive between frames; an answer meant for an earlier use of this
// node (it was released and reused since) is dropped.
class WaySearchAI : public IAINode {
 public:
  void Init(Contexts* contexts, GameEntity* e) override;
  bool Execute(Contexts* contexts, GameEntity* e, float dealtaTime) override;
  void Break(Contexts* contexts, GameEntity* e) override;
  void Over(Contexts* contexts, GameEntity* e) override;

  // The answer to the current request. A failed path leaves the previous one in use. Raises
  // engine::Error for a null path.
  void OnPathComplete(engine::Path* p);

  float _TempTime = 0.0f;       // think-timer accumulator, seconds
  float _ThinkInterval = 0.4f;  // seconds between destination choices
  engine::PathRequester* _pathRequester = nullptr;
  engine::Vector2 _dir;           // last travel direction (normalised)
  int _currentWaypoint = -1;      // waypoint being driven to; -1 before the first path
  float _minWayDistance = 2.0f;   // arrival radius, and the least distance worth a new path
  bool _canSearchAgain = true;    // false while a request is outstanding
  engine::Path* _path = nullptr;  // the path being followed, claimed by this node
  engine::Vector2 _destination;   // end point of the last request
  Services* _service = nullptr;

 protected:
  WaySearchAI();

  // Where to go next: the player for the player's nearest opponent, otherwise the brain's own
  // choice.
  virtual engine::Vector2 ChooseDestination(GameEntity* e) = 0;
  Services* services(Contexts* contexts);

 private:
  void ReLevel(GameEntity* e);
  void WaySearch(GameEntity* e, float dealtaTime);
  void StartSearch(engine::Vector2 pos, GameEntity* e);
  void Movement(GameEntity* e, float dealtaTime);
  void ReleasePath();
  // The requester on e's view object, or null.
  static engine::PathRequester* RequesterOf(GameEntity* e);

  std::uint64_t callbackId_ = 0;
  std::uint64_t use_ = 0;  // bumped by Init and Over; answers of an older use are dropped
};
