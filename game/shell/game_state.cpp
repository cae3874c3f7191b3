/*
 * Turns a GameState into its enumerator's name, which the root controller writes to the trace at
 * each state change.
 */
#include "game/shell/game_state.h"

// The result points to a string literal, so callers may keep it and must not free it.
const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::INIT:
      return "INIT";
    case GameState::NEWPLAY:
      return "NEWPLAY";
    case GameState::REPLAY:
      return "REPLAY";
    case GameState::READY_START:
      return "READY_START";
    case GameState::READY_END:
      return "READY_END";
    case GameState::PLAYING:
      return "PLAYING";
    case GameState::PAUSE:
      return "PAUSE";
    case GameState::RESUME:
      return "RESUME";
    case GameState::OVER:
      return "OVER";
    case GameState::RESULT:
      return "RESULT";
    case GameState::HOME:
      return "HOME";
    case GameState::BULLETSHOP:
      return "BULLETSHOP";
    case GameState::UPGRADE:
      return "UPGRADE";
    case GameState::TASK:
      return "TASK";
    case GameState::PLAYERINFO:
      return "PLAYERINFO";
  }
  // Reached for a value outside the enumerators, such as one cast from 99, so the result is never
  // null.
  return "?";
}
