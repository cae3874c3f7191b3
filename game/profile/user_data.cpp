#include "game/profile/user_data.h"

#include <algorithm>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/config/game_config.h"
#include "game/profile/record_json.h"

using Json = nlohmann::ordered_json;

std::vector<std::string> UserData::names;

namespace {
std::string JoinList(const std::vector<std::string>& items) {
  std::string list;
  for (const auto& item : items) list += (list.empty() ? "" : ", ") + item;
  return list;
}

std::unique_ptr<UserData>& InstanceSlot() {
  static std::unique_ptr<UserData> instance;
  return instance;
}
}  // namespace

UserData& UserData::GetInstance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<UserData>();
  return *slot;
}

void UserData::ResetInstance() {
  InstanceSlot().reset();
}

UserData::UserData() : nameid(DEFAULT_NAME_ID) {}

engine::Preferences& UserData::Store() const {
  return store_ != nullptr ? *store_ : engine::Preferences::Shared();
}

void UserData::Load(const GameConfig& config, engine::Preferences& store) {
  store_ = &store;
  localData = LocalGameData{};

  // 1. The stored record, or a first-run record (2).
  bool isNew = true;
  bool hasOwnBulletList = false;
  if (store.HasKey(nameid)) {
    // A number under the record's key is not a record either; its digits are what the backup
    // keeps (0 included). GetInt answers its fallback for a string, so two fallbacks tell the
    // kinds apart.
    bool storedAsInt = store.GetInt(nameid, 0) == store.GetInt(nameid, 1);
    std::string text = storedAsInt ? std::to_string(store.GetInt(nameid)) : store.GetString(nameid);
    std::string fault;
    engine::JsonReadError error;
    auto parsed = engine::ReadOrderedJson(text, "profile '" + nameid + "'", &error);
    if (!parsed) {
      fault = error.what;
    } else if (!parsed->is_object()) {
      fault = "it is not a JSON object";
    }
    if (fault.empty()) {
      isNew = false;
      RecordReadReport report = RecordFromJson(*parsed, localData);
      hasOwnBulletList = report.hasOwnBulletList;
      std::vector<std::string> repairs;
      if (!report.wrongTypeMembers.empty()) {
        repairs.push_back("members of the wrong type were reset to their defaults: " +
                          JoinList(report.wrongTypeMembers));
      }
      DropUnknownIds(config, repairs);
      if (!report.nullMembers.empty()) {
        // A null holds nothing to lose, so this repair needs no backup.
        const LocalGameData firstRun = FirstRunRecord();
        for (const auto& member : report.nullMembers) CopyMember(firstRun, localData, member);
        engine::Log::Warning("Profile '" + nameid + "': null members took their first-run " +
                             "values: " + JoinList(report.nullMembers));
      }
      if (!repairs.empty()) {
        // The repaired record replaces the stored one at the next save; keep the original first.
        const std::string backupKey = KeepRecordBackup(store, text);
        std::string all;
        for (const auto& repair : repairs) all += (all.empty() ? "" : "; ") + repair;
        engine::Log::Warning("Profile '" + nameid + "' was repaired (" + all +
                             "); the original record is kept under '" + backupKey + "'");
      }
    } else {
      // Keep the damaged text; the record key itself is only replaced at the next save.
      std::string backupKey = KeepRecordBackup(store, text);
      engine::Log::Warning("Profile '" + nameid + "' could not be read (" + fault +
                           "); the stored text is kept under '" + backupKey +
                           "' and a new profile is started");
    }
  }
  if (isNew) InitLocalData();

  // 3. This start.
  localData.LastLoginTime = static_cast<int>(engine::Clock::NowSeconds());
  localData.LoginTimes += 1;

  // 4. A record without shell kinds is new or from the earlier layout.
  if (!hasOwnBulletList) {
    if (!isNew) {
      engine::Log::Warning("Profile '" + nameid + "' has no shell list: migrating it from the " +
                           "earlier layout (levels, diamonds, shells and tasks start afresh)");
    }
    InitLocalData1();
  }
  // 5.
  InitLocalData2();
  // A damaged record (a task set or level curve that could not be read) would otherwise stay
  // stuck: no task is ever dealt again without a full bar, and no level is ever reached.
  if (localData.TaskData.CurrentTaskUIDList.empty()) ResetTask();
  if (localData.PlayerLevel < 1) {
    engine::Log::Warning("Profile '" + nameid + "': player level " +
                         std::to_string(localData.PlayerLevel) + " is below 1; set to 1");
    localData.PlayerLevel = 1;
  }
  if (localData.NextPlayerLevelExp <= 0) {
    localData.NextPlayerLevelExp = GetAppNextPlayerLevelExp(localData.PlayerLevel);
  }
  // 6.
  InitLockObject(config);
  // 7.
  TankItemLevelUpSilence();
  // 8.
  playerData.UserName = localData.LastUserName;
  playerData.ID = localData.LastTankID;
  playerData.BulletID = localData.LastBulletUID;
  mode = GameMode::CLASSIC_MODE;
  // 9.
  CheckConsecutiveLogIn();
  // 10.
  InitAIData();
}

LocalGameData UserData::FirstRunRecord() {
  LocalGameData loaded = std::move(localData);
  localData = LocalGameData{};
  InitLocalData();
  InitLocalData1();
  LocalGameData firstRun = std::move(localData);
  localData = std::move(loaded);
  return firstRun;
}

std::string UserData::KeepRecordBackup(engine::Preferences& store, const std::string& text) const {
  auto keyOf = [this](int n) {
    return nameid + CORRUPT_SUFFIX + (n == 1 ? std::string() : "." + std::to_string(n));
  };
  int slot = 1;
  while (slot <= MAX_RECORD_BACKUPS && store.HasKey(keyOf(slot))) ++slot;
  if (slot > MAX_RECORD_BACKUPS) {
    // All slots taken: drop the oldest and move the others down one.
    for (int n = 1; n < MAX_RECORD_BACKUPS; ++n) {
      const std::string next = keyOf(n + 1);
      const bool asInt = store.GetInt(next, 0) == store.GetInt(next, 1);
      if (asInt) {
        store.SetInt(keyOf(n), store.GetInt(next));
      } else {
        store.SetString(keyOf(n), store.GetString(next));
      }
    }
    slot = MAX_RECORD_BACKUPS;
  }
  store.SetString(keyOf(slot), text);
  return keyOf(slot);
}

void UserData::DropUnknownIds(const GameConfig& config, std::vector<std::string>& repairs) {
  auto dropFrom = [&](auto& list, const char* name, auto idOf, auto known) {
    std::vector<std::string> dropped;
    std::erase_if(list, [&](const auto& element) {
      const int id = idOf(element);
      if (known(id)) return false;
      dropped.push_back(std::to_string(id));
      return true;
    });
    if (!dropped.empty()) {
      repairs.push_back(std::string(name) + " elements without a table row were dropped: " +
                        JoinList(dropped));
    }
  };
  auto knownTank = [&](int id) { return config.tankDataDict.Contains(id); };
  auto knownShell = [&](int id) { return config.bulletDataDict.Contains(id); };
  dropFrom(localData.OwnTankList, "OwnTankList", [](const TankItemData& t) { return t.UID; },
           knownTank);
  dropFrom(localData.OwnBulletList, "OwnBulletList",
           [](const BulletItemData& b) { return b.UID; }, knownShell);
  dropFrom(localData.OwnerShoppingList, "OwnerShoppingList", [](int id) { return id; },
           knownTank);
  // The selections fall back to what a first start selects.
  if (!knownTank(localData.LastTankID)) {
    repairs.push_back("LastTankID " + std::to_string(localData.LastTankID) +
                      " has no table row, set to 1");
    localData.LastTankID = 1;
  }
  if (!knownShell(localData.LastBulletUID)) {
    repairs.push_back("LastBulletUID " + std::to_string(localData.LastBulletUID) +
                      " has no table row, set to 1");
    localData.LastBulletUID = 1;
  }
}

void UserData::InitLocalData() {
  localData.LastUserName = "Brivo.io";
  localData.LoginTimes = 0;
  localData.Money = 1000;
  localData.LastLevel = 1;
  localData.MaxLevelInHistory = 1;
  localData.LastScore = 0;
  localData.MaxScoreInHistory = 0;
  localData.LastKillCount = 0;
  localData.MaxKillCountInHistory = 0;
  localData.LastTankID = 1;
}

void UserData::InitLocalData1() {
  localData.PlayerLevel = 1;
  localData.CurrentPlayerExp = 0;
  localData.NextPlayerLevelExp = GetAppNextPlayerLevelExp(1);
  localData.Diamonds = 0;
  localData.OwnBulletList.clear();
  localData.OwnTankList.clear();
  if (!localData.OwnerShoppingList.empty()) {
    for (int tankId : localData.OwnerShoppingList) BuyTank(tankId);
  } else {
    BuyTank(localData.LastTankID);
  }
  localData.TaskData = TaskData{};
  ResetTask();
  localData.AvartarList.clear();
  localData.AchiveStepList.clear();
  localData.LastBulletUID = 1;
  BuyBullet(1);
  localData.CurrnetIconID = 0;
  localData.AvartarList.push_back(0);
}

void UserData::InitLocalData2() {
  // Avatars unlocked before the seen-list existed do not count as new.
  if (localData.ClickAvartarList.empty()) localData.ClickAvartarList = localData.AvartarList;
}

std::string UserData::SaveText() const {
  // Replace rather than throw on a nickname that is not valid UTF-8.
  return RecordToJson(localData).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool UserData::Save() {
  engine::Preferences& store = Store();
  store.SetString(nameid, SaveText());
  return store.Save();
}
