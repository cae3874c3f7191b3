#pragma once

#include "engine/ecs/system.h"

class Contexts;
class Services;
class GameView;
namespace engine::ecs {
class Group;
}

// The round's own state machine (UserData::state), run first among the machine systems every
// frame in every top-level state:
//   CHECK_MAP / REQUEST_MAP      the arena service checks and loads the mode's arena
//   LoadMAP_SUCCESS              the walkable grid is rescanned, then one frame's pause
//   REQUEST_BORN                 the arena's objects start (also where a revive enters)
//   BORN_SUCCESS                 the loading screen goes and the camera glides onto the player
//   PLAYING                      the life's play time counts; the HUD refreshes every 0.5 s
//   DEAD                         the 1 s death delay, then the round-end decision (OVER)
// and, from the end of the first second on, every frame: the network watch (a lost network
// abandons the round and goes home) and the background completion of tank upgrades.
class GameStateSystem : public engine::ecs::IExecuteSystem {
 public:
  // `services` null takes the container of the running GameControler.
  explicit GameStateSystem(Contexts* contexts, Services* services = nullptr);

  void Execute() override;

  void CheckPlayer();
  void CheckUI();
  void CheckNetWork();
  void CheckTankLevelupSilence();

  // ---- fields ----
  Contexts* _contexts = nullptr;
  float _TempTime = 0.0f;
  float _IntervalTime = 0.5f;
  float _TempTime1 = 0.0f;
  float _IntervalTime1 = 1.0f;
  Services* _service = nullptr;
  GameView* _gameView = nullptr;
  engine::ecs::Group* vehicleGroup = nullptr;
};
