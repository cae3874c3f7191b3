#include "game/profile/user_data.h"

#include <algorithm>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/profile/record_json.h"

using Json = nlohmann::ordered_json;

std::vector<std::string> UserData::names;

namespace {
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
    Json json;
    std::string fault;
    try {
      json = Json::parse(text);
      if (!json.is_object()) fault = "it is not a JSON object";
    } catch (const Json::parse_error& e) {
      fault = e.what();
    }
    if (fault.empty()) {
      isNew = false;
      RecordReadReport report = RecordFromJson(json, localData);
      hasOwnBulletList = report.hasOwnBulletList;
      if (!report.wrongTypeMembers.empty()) {
        std::string list;
        for (const auto& member : report.wrongTypeMembers) {
          list += (list.empty() ? "" : ", ") + member;
        }
        engine::Log::Warning("Profile '" + nameid + "': members of the wrong type were reset " +
                             "to their defaults: " + list);
      }
    } else {
      // Keep the damaged text; the record key itself is only replaced at the next save.
      std::string backupKey = nameid + CORRUPT_SUFFIX;
      store.SetString(backupKey, text);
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
  if (!hasOwnBulletList) InitLocalData1();
  // 5.
  InitLocalData2();
  // A damaged record (a task set or level curve that could not be read) would otherwise stay
  // stuck: no task is ever dealt again without a full bar, and no level is ever reached.
  if (localData.TaskData.CurrentTaskUIDList.empty()) ResetTask();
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
