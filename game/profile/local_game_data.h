#pragma once

#include <string>
#include <vector>

// The saved records of the profile. Field order is the order of the members in the saved text,
// and field names are the saved keys; task and achievement counters are looked up by these names
// (see record_json.h), so renaming a field breaks saved profiles and the task table.

// One owned tank with its upgrade state. Times are seconds since 1970-01-01 00:00 UTC.
struct TankItemData {
  int UID = 0;                     // tank id as in the tank tables
  int Level = 0;                   // upgrade level, from 1
  int TotalSeconds = 0;            // duration of the next upgrade, seconds
  int LeftSeconds = 0;             // seconds left of a running upgrade as the garage last showed
  int StartTime = 0;               // when the running upgrade started
  int EndTime = 0;                 // when the running upgrade completes
  bool IsUpgradeComplete = false;  // no upgrade is running
  int Price = 0;                   // coin price of the next upgrade
  int TempPrice = 0;               // price drawn in advance for the upgrade after that

  bool operator==(const TankItemData&) const = default;
};

// One owned shell kind.
struct BulletItemData {
  int UID = 0;

  bool operator==(const BulletItemData&) const = default;
};

// An integer pair; AchiveStepList maps achievement uid (key) to steps claimed (value).
struct ValueObject {
  int key = 0;
  int value = 0;

  bool operator==(const ValueObject&) const = default;
};

// Progress of the current set of five tasks. The counters count since the set was dealt.
struct TaskData {
  int PlayTimes = 0;
  int KillMaxOneRound = 0;
  int LevelUpTimes = 0;
  int KillTotal = 0;
  int PlayTime = 0;  // whole seconds
  int EarnCoin = 0;
  int RelifeTimes = 0;
  int ShotCount = 0;
  std::vector<int> TryTankList;    // tank ids tried
  std::vector<int> BulletUseList;  // shell uids used
  // The five current tasks, each "uid_step_done": step 0 to 2 (steps claimed, held at 2 after
  // the third), done 1 once the third step is claimed.
  std::vector<std::string> CurrentTaskUIDList;
  // The set's progress bar: "start_target_rewardStep_fourth" (fourth carried unchanged).
  std::string TotalTaskStr;
  int TryTankCount = 0;    // size of TryTankList
  int BulletUseCount = 0;  // size of BulletUseList

  bool operator==(const TaskData&) const = default;
};

// The persisted record of the player's progress. A new record has every integer 0 and every
// string and list empty; the profile load fills in the first-run values.
struct LocalGameData {
  std::string LastUserName;            // the player's nickname
  int LastLoginTime = 0;               // seconds since 1970-01-01 UTC at the latest start
  int Money = 0;                       // coins
  int LastScore = 0;                   // kept, not used
  int MaxScoreInHistory = 0;           // kept, not used
  int LastKillCount = 0;               // kept, not used
  int MaxKillCountInHistory = 0;       // most kills in one round
  int LastLevel = 0;                   // kept, not used
  int MaxLevelInHistory = 0;           // kept, not used
  std::vector<int> OwnerShoppingList;  // tanks owned under the earlier layout (migration only)
  std::vector<int> ViewList;           // kept, not used
  int LastTankID = 0;                  // selected tank
  int PlayerLevel = 0;                 // profile level
  int CurrentPlayerExp = 0;            // experience toward the next profile level
  int NextPlayerLevelExp = 0;          // experience the next profile level needs
  int Diamonds = 0;                    // second currency
  std::vector<BulletItemData> OwnBulletList;  // owned shell kinds
  int LastBulletUID = 0;                      // equipped shell kind
  int CurrnetIconID = 0;                    // selected avatar, 0-based (picture "TX_" + index + 1)
  std::vector<TankItemData> OwnTankList;    // owned tanks, in order of acquisition
  ::TaskData TaskData;                      // the current task set
  std::vector<int> AvartarList;             // unlocked avatar indices
  std::vector<int> ClickAvartarList;        // avatar indices the player has already looked at
  int ShotCount = 0;                        // shells fired, all rounds
  int PlayTimes = 0;                        // rounds played
  int KillMaxOneRound = 0;                  // most kills in one round (kept beside field 7)
  int LoginTimes = 0;                       // number of starts
  int RelifeTimes = 0;                      // revivals, all rounds
  int PlayTime = 0;                         // whole seconds played, all rounds
  int KillTotal = 0;                        // kills, all rounds
  std::vector<ValueObject> AchiveStepList;  // achievement uid -> steps claimed
  int UnlockAvartarCount = 0;               // refreshed when the tasks screen opens
  int UnlockTankCount = 0;                  // likewise
  int UnlockBulletCount = 0;                // likewise

  bool operator==(const LocalGameData&) const = default;
};
