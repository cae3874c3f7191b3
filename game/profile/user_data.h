#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profile/game_mode.h"
#include "game/profile/local_game_data.h"
#include "game/profile/player_state.h"
#include "game/profile/skill_data.h"
#include "game/profile/temp_tank_data.h"

class GameConfig;
namespace engine {
class Preferences;
}

// The one profile object of the process: the saved record of the player's progress
// (`localData`) and the run-time state of this run and of the current round. Reached through
// GetInstance(); all users run on the game's main thread.
//
// Nothing here writes the store except Save() (and the sign-in claim, which saves as its last
// step). Operations report refusals by their results, never by errors, except the two caller
// errors named below.
class UserData {
 public:
  // Highest tank level of the stat interpolation; upgrades stop here.
  static constexpr int MAX_TANK_LEVEL = 25;
  // Number of avatars (indices 0 to 7).
  static constexpr int AVATAR_COUNT = 8;
  // Preference keys of the daily sign-in.
  static constexpr const char* LAST_LOGIN_KEY = "brivoio_LastLogIn";
  static constexpr const char* CONSECUTIVE_LOGIN_KEY = "brivoio_ConsecutiveLogInNum";
  // Suffix of the key under which a stored record that could not be read is kept.
  static constexpr const char* CORRUPT_SUFFIX = ".corrupt";
  // Damaged or repaired records are kept under nameid + CORRUPT_SUFFIX, then ".corrupt.2" up to
  // ".corrupt.<MAX_RECORD_BACKUPS>" (oldest first); past that the oldest one is dropped.
  static constexpr int MAX_RECORD_BACKUPS = 5;
  // The built-in key of the saved record before the configuration's NameID is applied.
  static constexpr const char* DEFAULT_NAME_ID = "com.tankarena.game";

  // Nickname pool of the computer-driven tanks (39 names after InitAIData).
  static std::vector<std::string> names;

  static UserData& GetInstance();
  // Test support: the next GetInstance() creates a fresh profile. References to the old one,
  // and to its records, must be gone by then.
  static void ResetInstance();

  // A fresh profile with the constructor values. The game uses GetInstance(); tests make their
  // own.
  UserData();
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // ---- fields, in the profile's order ----
  PlayerState state = PlayerState::IDLE;
  int lifeCount = 0;             // lives left in the round (3 chaos, 1 otherwise); -1 abandoned
  int roundRounceMoeny = 0;      // coins earned by the finished round
  int roundMaxScore = 0;         // highest score in the arena (200 at round start)
  int roundMinScore = 0;         // with roundMaxScore the range of computer tanks' random scores
  int roundRank = 0;             // the player's leaderboard rank at round end (1 = first)
  float roundPlayTime = 0.0f;    // seconds left on the round clock (180 at round start)
  float bornTime = 0.0f;         // spawn progress, seconds
  float loadingShowTime = 0.0f;  // bornTime needed before the spawn is reported done
  float aiBrainInterval = 0.0f;  // think interval of the computer tanks, seconds
  int playTimesToday = 0;        // rounds finished since the process started
  float deadDelay = 1.0f;        // seconds between the player's death and the end-of-life step
  bool IsTryTankPlay = false;    // the round's tank is tried, not owned
  bool IsTryBulletPlay = false;  // the round's shell kind is tried, not owned
  std::string nameid;            // key of the saved record in the preferences store
  bool isRelife = false;         // the current life is a revival
  int relifeKill = 0;            // kills since the revival
  GameMode mode = GameMode::CLASSIC_MODE;
  std::string hgName;  // nickname of the arena's current leader; empty for none
  std::vector<std::vector<SkillData>> SkillList;  // queued chaos-mode skill offers
  std::vector<int> TaskUIDPool;    // all task uids in table order (filled by the table loader)
  std::vector<int> AchiveUIDPool;  // all achievement uids in table order
  // Scratch for handing a choice between screens ("selectIndex"/"typeIndex", "upgradeTankID").
  nlohmann::ordered_json tempData = nlohmann::ordered_json::object();
  std::vector<std::string> TryList;  // "b_" + uid of each shop shell kind not owned
  TempTankData playerData;           // the player's round record (shared with its entity)
  LocalGameData localData;           // the persisted record
  // Opponent records waiting to be placed. Non-owning: the profile owns every record for its
  // whole life, so a pointer held by a tank entity stays valid.
  std::vector<TempTankData*> aiDataList;

  const std::vector<TempTankData*>& AIDataList() const { return aiDataList; }

  // ---- record and persistence ----

  // Loads the record stored under `nameid` in `store` (or starts a first-run record) and
  // prepares the profile for this run: first-run values, migration of the earlier layout,
  // unlocks by level, background upgrade completion, the sign-in streak check and the opponent
  // nickname pool. Call once, after the data tables and the two uid pools are filled and
  // `nameid` is set. A stored text that is not a JSON object is kept under nameid + ".corrupt"
  // and a first-run record is started. `store` must outlive the profile.
  void Load(const GameConfig& config, engine::Preferences& store);
  // The record's text as Save() writes it: one compact JSON object.
  std::string SaveText() const;
  // Stores SaveText() under `nameid` and writes the store. False when the write failed.
  bool Save();

  // ---- garage ----

  bool HasOwnTank(int tankId) const;
  bool HasOwnBullet(int shellUid) const;
  // Grants a tank at level 1 with its first upgrade's time and prices drawn; never charges.
  void BuyTank(int tankId);
  // Grants a shell kind and removes it from TryList; never charges.
  void BuyBullet(int shellUid);
  // The first owned record with this UID, or null. Valid until OwnTankList changes.
  TankItemData* GetTankItemDataByUID(int tankId);
  const TankItemData* GetTankItemDataByUID(int tankId) const;
  // Position in OwnTankList, or 0 when the tank is not owned.
  int GetIndexByUID(int tankId) const;
  // Prepares a record for its next upgrade after its level changed.
  void SetTankItemData(TankItemData& item);
  // Coin price of the upgrade from `level` to the next (drawn at random).
  int GetNextTankLevelPrice(int level);
  // Seconds of the upgrade from `level` to the next (drawn at random).
  int GetNextTankLevelTime(int level);
  // The garage's buy rule: idle, below MAX_TANK_LEVEL and Money >= Price.
  bool CanStartTankUpgrade(const TankItemData& item) const;
  // Pays Price and starts the upgrade now. False (and no change) when not allowed. The caller
  // saves.
  bool StartTankUpgrade(TankItemData& item);
  // Completes the upgrade: one level up, next time and prices prepared.
  void FinishTankUpgrade(TankItemData& item);
  // Moves a running upgrade's end `seconds` earlier (a rewarded advertisement: 180).
  void ShortenTankUpgrade(TankItemData& item, int seconds = 180);
  // Finishes every running upgrade whose end time is not after now. Does not save.
  void TankItemLevelUpSilence();
  // Grants the shop tanks whose level requirement is met (all in debug mode) and fills TryList.
  void InitLockObject(const GameConfig& config);
  // Some shop shell kind not owned costs at most Diamonds (and has this "Type" when one is
  // given). Always false in debug mode.
  bool CheckIfCanUnlockBullet(const GameConfig& config,
                              const std::optional<std::string>& category = std::nullopt) const;
  // Unlocks every avatar whose unlock level is at most `level`.
  void UnlockAvartars(int level);
  // Profile level at which an avatar unlocks: 1, 4, 7, 10, 14, 17, 20, 24.
  static int GetAvartarUnlockLevel(int index);
  // An unlocked avatar has not been looked at yet.
  bool CheckExistNewIcon() const;

  // ---- tasks and achievements ----

  // Progress of the task set's bar, as kept in TaskData.TotalTaskStr.
  struct TaskBar {
    float start = 0.0f;   // where the bar starts (0 to 1)
    float target = 0.0f;  // where the bar is moving to
    int rewardStep = 0;   // index of the next set reward in TotalTaskBounceList
    int fourth = 0;       // carried along unchanged
  };
  // One element of CurrentTaskUIDList, "uid_step_done".
  struct TaskEntry {
    int uid = 0;
    int step = 0;
    int done = 0;
  };

  static TaskBar ParseTaskBar(const std::string& text);
  static std::string FormatTaskBar(const TaskBar& bar);
  static std::optional<TaskEntry> ParseTaskEntry(const std::string& text);
  static std::string FormatTaskEntry(const TaskEntry& entry);
  // Counter value needed for `step` (0 to 2) of a task with target `total`: one third, two
  // thirds and all of it, in single precision, rounded down.
  static int TaskStepThreshold(int step, int total);

  // Deals a new set of five tasks and clears the set's counters.
  void ResetTask();
  // The TaskData counter a task measures (its "Key"); 0 when no integer field has that name.
  int GetTaskCounter(const std::string& key) const;
  // The LocalGameData counter an achievement measures; 0 when no integer field has that name.
  int GetAchiveCounter(const std::string& key) const;
  bool IsTaskClaimable(const GameConfig& config, const std::string& entry) const;
  // Pays the current step of CurrentTaskUIDList[index] and advances the entry. Returns the
  // reward paid ("m_100", "d_5"; empty when the row lists none for that step), or nothing when
  // the entry is not claimable. The set bar is
  // raised separately (RaiseTaskBar, then FinishTaskBarStep when the bar arrives). The caller
  // saves.
  std::optional<std::string> ClaimTaskStep(const GameConfig& config, std::size_t index);
  // A claimed step raises the bar's target by 0.2; the old target becomes the start.
  static void RaiseTaskBar(TaskBar& bar);
  // The bar arrived at its target: start = target; below 1 the set reward at the reward step is
  // paid; the reward step rises either way; the bar is written back to TotalTaskStr. Returns the
  // set reward paid, or nothing (bar full: the bonus box is available).
  std::optional<std::string> FinishTaskBarStep(const GameConfig& config, TaskBar& bar);
  static bool IsBonusBoxAvailable(const TaskBar& bar) { return bar.start >= 1.0f; }
  // Draws and pays the bonus box ("m_1000" or "d_30") and deals a new set. Does not save.
  std::string OpenBonusBox();
  bool CheckTaskNeedGain(const GameConfig& config) const;
  bool CheckAchiveNeedGain(const GameConfig& config);
  bool CheckTaskOrAchiveNeedGain(const GameConfig& config);
  // Steps claimed of an achievement; creates the pair with 0 when missing.
  int GetAchiveStep(int uid);
  // Sets the steps of an existing pair; nothing when missing.
  void SetAchiveStep(int uid, int value);
  bool IsAchiveClaimable(const GameConfig& config, int uid);
  // Pays the achievement's current step and advances it. Returns the reward paid, or nothing
  // when it is not claimable. The caller saves.
  std::optional<std::string> ClaimAchiveStep(const GameConfig& config, int uid);
  // Pays a reward text: "m_" + coins or "d_" + diamonds. False when it is neither.
  bool AddReward(const std::string& reward);
  // Refreshes UnlockAvartarCount, UnlockTankCount and UnlockBulletCount from the list sizes.
  void RefreshUnlockCounts();

  // ---- daily sign-in ----

  // 0 signed in today, 1 last sign-in yesterday, -1 never, earlier, in the future or unreadable.
  int CheckLastLogIn() const;
  int GetConsecutiveLogInNum() const;
  void ConsecutiveDaysAddOne();
  void ResetConsecutiveDays();
  // Stores today's local date as eight digits, yyyyMMdd.
  void SaveLastLogin();
  // The rewards of days 1 to 7 as they stand now: coins "m_", diamonds "d_", a shell "b_22" or a
  // tank "t_4" (coins or diamonds instead when already owned).
  std::vector<std::string> GetSignInRewards() const;
  // Takes today's reward (`reward` is the claimable day's entry of GetSignInRewards): pays or
  // grants it (a shell is equipped for the next round, a tank selected), raises the streak,
  // stores today's date and saves. False (and no change) for an unknown reward text.
  bool TakeSignInReward(const std::string& reward);

  // ---- round setup and rewards ----

  void NewPlay();
  void Replay();
  void InitAIData();
  // Rebuilds the opponent pool: `count` records with tank ids in [minID, maxID) and shell ids
  // below a cap that grows with the profile level.
  void InitGameData(int count, int minID, int maxID);
  // Takes the first waiting opponent record. Throws engine::Error when none is waiting (a
  // caller error).
  TempTankData* SpawnAIData();
  // Puts a destroyed opponent's record back at the end of the pool (once).
  void DestroyAIData(TempTankData* record);
  // A random level in [max(1, low), high).
  int GetRandomLevel(int low, int high);
  // Linear stat interpolation over tank levels 1..MAX_TANK_LEVEL (extrapolates beyond), in
  // single precision.
  static float GetValueByMaxAndMin(float min, float max, int level);
  // Experience the next in-round level needs.
  static int GetNextBattleLevelExp(int level);
  // The three skills offered at in-round level `level`.
  std::vector<SkillData> GetSkillItem(int level);
  // Takes the first queued offer. Throws engine::Error when none is queued (a caller error).
  std::vector<SkillData> ShowNextSkillData();
  // Raises one stat level of `tank` and recomputes that stat from the tables. A tank or shell
  // missing from its table skips the skill.
  void AddSkillProperity(SkillData skill, TempTankData& tank, const GameConfig& config);
  // Coins the finished round pays.
  int CacuMoney() const;
  // Folds the finished round into the lifetime and task-set counters. Does not save.
  void CheckGameData();
  // Adds profile experience (or, forced, completes the current level). Returns true when at
  // least one level was gained; the out arguments receive the new state.
  bool CheckPlayerLevelUp(int addExp, int& currentExp, int& nextExp, int& level,
                          bool force = false);
  // Experience that profile level `level` needs: 30 at level 1, then 72 per level.
  static int GetAppNextPlayerLevelExp(int level);
  // A random entry of TryList (never the last while others remain), or nothing.
  std::optional<std::string> GetTryObject();

 private:
  void InitLocalData();
  void InitLocalData1();
  void InitLocalData2();
  // What a first start would give, computed without touching the loaded record.
  LocalGameData FirstRunRecord();
  // Keeps `text` as the newest record backup and returns its key.
  std::string KeepRecordBackup(engine::Preferences& store, const std::string& text) const;
  // Tank and shell ids without a table row: the selections fall back to their first-run values
  // and list elements are dropped. Each repair is described in `repairs`.
  void DropUnknownIds(const GameConfig& config, std::vector<std::string>& repairs);
  void CheckConsecutiveLogIn();
  engine::Preferences& Store() const;
  TempTankData* NewAIRecord();

  engine::Preferences* store_ = nullptr;
  // Owner of every opponent record ever made; records not in aiDataList nor held by a tank are
  // on the free list for reuse.
  std::vector<std::unique_ptr<TempTankData>> aiRecords_;
  std::vector<TempTankData*> freeAIRecords_;
};
