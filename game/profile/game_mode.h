#pragma once

// The mode of the selected round, kept in UserData::mode. The team mode is declared but cannot be
// started.
enum class GameMode : int {
  CLASSIC_MODE = 0,
  TEAM_3V3_MODE = 1,
  CHAO_MODE = 2,
};
