/*
 * Provides the tables and the fixture that the profile tests run on. SetUp replaces settings
 * shared by the whole process, namely time zone, clock, random seed and log sink, and TearDown
 * restores the zone and the sink and resets the clock. It builds the profile but does not load it:
 * a test calls Load itself and can put a record in the store beforehand. Restart then loads a
 * second profile from the same store, so it sees only what has been written there.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"

namespace profile_test {

// 2026-12-22 12:00:00 UTC; the fixture runs in the UTC time zone so local dates are fixed.
constexpr std::int64_t kNoon = 1797940800;
constexpr std::int64_t kDay = 86400;

// Some figures are numbers and some are text, such as the speeds, so code that reads a row has to
// accept both forms.
inline TableRow TankRow(int uid, double minHp, double maxHp) {
  return TableRow{{"UID", uid},          {"AssetName", "tank" + std::to_string(uid)},
                  {"Min_Hp", minHp},     {"Max_Hp", maxHp},
                  {"Min_Spd", "2"},      {"Max_Spd", "6.8"},
                  {"Min_Crit_Per", 0.1}, {"Max_Crit_Per", "0.58"},
                  {"AttackDelay", "0.5"}};
}

// The two speed columns are spelled differently, "Min_Atk.Spd" and "MaxAtk.Spd", and a lookup
// needs the exact key.
inline TableRow ShellRow(int uid) {
  return TableRow{{"UID", uid},          {"Min_Atk", "10"},     {"Max_Atk", 34},
                  {"Min_Atk.Spd", 5},    {"MaxAtk.Spd", "17"},  {"Min_Atk.Range", "4"},
                  {"Max_Atk.Range", 16}, {"AssetName", "shell"}};
}

// A small set of tables that shows the rules: six tanks, 23 shells, a shop with level, sign-in
// and free entries, six tasks and four achievements.
inline GameConfig MakeConfig() {
  GameConfig config;
  config.IsDebugMode = false;
  for (int id = 1; id <= 6; ++id) config.tankDataDict.Insert(id, TankRow(id, 100, 340));
  for (int id = 1; id <= 23; ++id) config.bulletDataDict.Insert(id, ShellRow(id));

  // Tank shop "Price": the profile level that grants the tank, -1 never by level.
  const std::vector<std::pair<int, int>> shopTanks = {{1, 0}, {2, -1}, {3, 3}, {4, -1}, {5, 8}};
  for (auto [id, level] : shopTanks) {
    // The tank shop is keyed by the number as text, the shell shop below by "UI_" and the number,
    // and the data tables above by the plain integer.
    config.TankShopDataDict.Insert(std::to_string(id), TableRow{{"ID", id}, {"Price", level}});
  }
  struct ShopShell {
    int uid;
    int price;
    const char* type;
  };
  // Only four of the 23 shells are for sale. The unlock tests depend on these prices and types.
  const std::vector<ShopShell> shopShells = {
      {1, 0, "1"}, {2, 50, "2"}, {7, 120, "1"}, {22, 500, "3"}};
  for (const auto& s : shopShells) {
    config.bulletShopDataDict.Insert(
        "UI_" + std::to_string(s.uid),
        TableRow{{"UID", s.uid}, {"Price", s.price}, {"Type", s.type}, {"Icon", "b"}});
  }

  struct TaskRowData {
    int uid;
    const char* key;
    const char* total;
    const char* rewards;
  };
  const std::vector<TaskRowData> tasks = {
      {101, "KillTotal", "10", "m_10,m_20,d_1"},  {102, "PlayTimes", "3", "m_30,m_40,d_2"},
      {103, "ShotCount", "100", "m_50,m_60,d_3"}, {104, "EarnCoin", "900", "m_70,m_80,d_4"},
      {105, "PlayTime", "300", "m_90,m_95,d_5"},  {106, "BulletUseCount", "2", "m_1,m_2,d_6"},
  };
  // The table key is an integer while the UID inside the row is text.
  for (const auto& t : tasks) {
    config.TaskDataDict.Insert(t.uid, TableRow{{"UID", std::to_string(t.uid)},
                                               {"Key", t.key},
                                               {"TotalCount", t.total},
                                               {"Bouncce", t.rewards},
                                               {"Ename", "task"},
                                               {"Icon", "i"}});
  }
  // In the rows with several steps, totals and rewards pair up: "10_50_100" has three steps and
  // three rewards. The tasks above instead have one total and three rewards.
  const std::vector<TaskRowData> achievements = {
      {201, "KillTotal", "10_50_100", "m_100,m_200,d_50"},
      {202, "PlayTimes", "1_5", "d_1,d_2"},
      {203, "NoSuchCounter", "1", "m_5"},
      {204, "LastUserName", "0", "m_7"},
  };
  for (const auto& a : achievements) {
    config.AchieveDataDict.Insert(a.uid, TableRow{{"UID", std::to_string(a.uid)},
                                                  {"Key", a.key},
                                                  {"TotalCount", a.total},
                                                  {"Bouncce", a.rewards},
                                                  {"Ename", "ach"},
                                                  {"Icon", "i"}});
  }
  config.TotalTaskBounceList = {"m_100", "m_200", "d_5", "d_10"};
  return config;
}

// A fresh profile over an in-memory store, a pinned clock in UTC, a seeded random source and a
// captured log.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because setenv below may invalidate the pointer from getenv. An empty
    // optional records that the variable was not set, so TearDown removes it instead of setting
    // it.
    savedTz_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    engine::Clock::Reset();
    // This has to follow Reset, which would drop the fixed time.
    engine::Clock::SetFixedTime(static_cast<double>(kNoon));
    engine::Random::Shared().Seed(20261222);
    // The new sink holds a pointer to this fixture, so TearDown must put the old one back before
    // the fixture goes away.
    previousSink_ = engine::Log::SetSink(
        [this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    config = MakeConfig();
    user = std::make_unique<UserData>();
    user->nameid = "test.profile";
    FillPools(*user);
  }

  void TearDown() override {
    engine::Log::SetSink(previousSink_);
    engine::Clock::Reset();
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Both pools are emptied first, so filling them again adds no duplicates. SetUp and Restart both
  // do this before the profile is loaded.
  void FillPools(UserData& profile) const {
    profile.TaskUIDPool.clear();
    profile.AchiveUIDPool.clear();
    for (const auto& entry : config.TaskDataDict) profile.TaskUIDPool.push_back(entry.first);
    for (const auto& entry : config.AchieveDataDict) profile.AchiveUIDPool.push_back(entry.first);
  }

  // A second start of the app over the same store: a new profile object loading again.
  std::unique_ptr<UserData> Restart() {
    auto next = std::make_unique<UserData>();
    // The name is the key of the stored record, so the new profile must share it to find the old
    // data.
    next->nameid = user->nameid;
    FillPools(*next);
    next->Load(config, store);
    return next;
  }

  // Writes straight to the store without going through UserData, so a test can load a record it
  // made up. It has to be called before Load to have an effect on it.
  void StoreRecord(const nlohmann::ordered_json& record) {
    store.SetString(user->nameid, record.dump());
  }

  // Parsing throws if the stored text is not valid JSON.
  nlohmann::ordered_json StoredRecord() const {
    return nlohmann::ordered_json::parse(store.GetString(user->nameid));
  }

  // Counts lines and not occurrences: a line that holds the text twice adds 1.
  int CountLogLines(const std::string& part) const {
    int n = 0;
    for (const auto& line : logLines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  // Members are destroyed in reverse order, so the profile goes before the store and the config it
  // was loaded from.
  GameConfig config;
  engine::Preferences store;
  std::unique_ptr<UserData> user;
  std::vector<std::string> logLines;

 private:
  engine::Log::Sink previousSink_;
  std::optional<std::string> savedTz_;
};

}  // namespace profile_test
