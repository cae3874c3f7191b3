#pragma once

#include <string>

#include "game/profile/base_item.h"

// The data record of a shell entity (the shell-data component).
class TempBulletData : public BaseItem {
 public:
  std::string ID;
  int AssetID = 0;
  std::string AssetName;
  int MoveSpeed = 10;
  int MoveTime = 1;
  int Hurt = 0;
  std::string BoomAssetName;
  std::string BoomSkinName;
  int ExplodeRadian = -1;

  // Nothing to reset: the record is refilled whenever it is reused.
  void Reset() {}
};
