#pragma once

#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/config/table_row.h"

// The designer-set configuration of the game with the four data tables loaded at start-up.
// Every map enumerates in table (file) order.
class GameConfig {
 public:
  GameConfig();

  // Key of the saved profile in the preferences store; the application identifier.
  std::string NameID;
  // True on phones; forced true at start-up so that the touch-stick input system is installed.
  static bool IsMobile;
  // Development switch. The shipped setting is false; only the launcher's --debug turns it on.
  bool IsDebugMode = false;
  // Radius (world units) around the camera's look-at point within which computer tanks are
  // active; also the least distance from the player at which new tanks are placed.
  int CameraRenderDistance = 20;
  int ChaosModeUnlockLevel = 0;
  int TeamModeUnlockLevel = 0;
  // Rewards of the overall task track ("m_" coins, "d_" diamonds), filled at load.
  std::vector<std::string> TotalTaskBounceList;

  engine::OrderedMap<int, TableRow> tankDataDict;                // by tank "UID"
  engine::OrderedMap<std::string, TableRow> bulletShopDataDict;  // by "UI_" + shell "UID"
  engine::OrderedMap<int, TableRow> bulletDataDict;              // by shell "UID"
  engine::OrderedMap<std::string, TableRow> TankShopDataDict;    // by tank "ID" as text
  engine::OrderedMap<int, TableRow> TaskDataDict;                // by task "UID"
  engine::OrderedMap<int, TableRow> AchieveDataDict;             // by achievement "UID"
};
