#pragma once

// The round's loading and player-life state, kept in UserData::state. Every system, view, arena
// routine and screen reads it; the round lifecycle advances it.
enum class PlayerState : int {
  IDLE = 0,                       // no round is running
  CHECK_MAP = 1,                  // a new round was requested; is the mode's arena loaded?
  REQUEST_MAP = 2,                // the arena must be (re)loaded
  LoadMAP_SUCCESS = 3,            // the arena exists; the walkable grid must be rescanned
  LoadMAP_SUCCESS_NEXTFRAME = 4,  // one frame of delay after the rescan request
  REQUEST_BORN = 5,               // start the arena's objects (also where a revival enters)
  BORN_ING = 6,                   // the arena routine is placing tanks and boxes
  BORN_SUCCESS = 7,               // the player exists and the loading screen showed long enough
  WAIT_BEGIN = 8,                 // the camera is moving onto the player
  PLAYING = 9,                    // the round is being played
  DEAD = 10,                      // the player's tank is gone (or time ran out); delay running
  DEAD_OVER = 11,                 // the round-end decision is in progress
};
