#pragma once

// The top-level state of the game, owned by the root controller. Setting it shows and hides
// screens and starts or ends rounds.
enum class GameState : int {
  INIT = 0,
  NEWPLAY = 1,
  REPLAY = 2,
  READY_START = 3,
  READY_END = 4,
  PLAYING = 5,
  PAUSE = 6,
  RESUME = 7,
  OVER = 8,
  RESULT = 9,
  HOME = 10,
  BULLETSHOP = 11,
  UPGRADE = 12,
  TASK = 13,
  PLAYERINFO = 14,
};

const char* GameStateName(GameState state);
