/*
 * Checks the conversion between LocalGameData and JSON in both directions, and the lookup of
 * integer counters by field name. RecordToJson fixes names and order of the stored members;
 * RecordFromJson fills a record from them and returns a report of what it couldn't read. That
 * report also says whether the shell list was present. A filled sample record is shared by the
 * nested output, round-trip and counter tests.
 */
#include "game/profile/record_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Returns the names in the order of the object, which equals the order of writing because Json is
// the ordered variant.
std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Gives many fields values other than their defaults, so that a member lost in a round trip shows
// up. Names that exist in both the record and TaskData get different values, such as KillTotal
// with 40 and 4.
LocalGameData SampleRecord() {
  LocalGameData r;
  // The quotes have to be escaped in the JSON text and restored on reading.
  r.LastUserName = "Ace \"quoted\"";
  r.LastLoginTime = 1797940800;
  r.Money = 1234;
  r.MaxKillCountInHistory = 9;
  r.OwnerShoppingList = {1, 3};
  r.LastTankID = 3;
  r.PlayerLevel = 7;
  r.CurrentPlayerExp = 12;
  r.NextPlayerLevelExp = 432;
  r.Diamonds = 55;
  r.OwnBulletList = {{1}, {7}};
  r.LastBulletUID = 7;
  r.CurrnetIconID = 2;
  // The values are assigned by position: UID, Level, TotalSeconds, LeftSeconds, StartTime,
  // EndTime, IsUpgradeComplete, Price, TempPrice. Reordering integer fields in the struct would
  // still compile but mix up the values.
  r.OwnTankList = {{1, 3, 240, 10, 100, 340, false, 200, 580}, {3, 1, 6, 0, 0, 0, true, 90, 170}};
  r.TaskData.KillTotal = 4;
  r.TaskData.BulletUseList = {1, 7};
  r.TaskData.BulletUseCount = 2;
  r.TaskData.CurrentTaskUIDList = {"101_1_0", "102_2_1"};
  r.TaskData.TotalTaskStr = "0.2_0.4_1_0";
  r.AvartarList = {0, 1, 2};
  r.ClickAvartarList = {0, 1};
  r.PlayTimes = 11;
  r.LoginTimes = 4;
  r.KillTotal = 40;
  r.AchiveStepList = {{201, 1}, {202, 2}};
  r.UnlockTankCount = 2;
  return r;
}

TEST(ProfileRecordJson, WritesEveryFieldInOrderWithTheSavedKeyNames) {
  // A default record is enough here, since members are written even when they hold nothing.
  Json json = RecordToJson(LocalGameData{});
  const std::vector<std::string> expected = {"LastUserName",
                                             "LastLoginTime",
                                             "Money",
                                             "LastScore",
                                             "MaxScoreInHistory",
                                             "LastKillCount",
                                             "MaxKillCountInHistory",
                                             "LastLevel",
                                             "MaxLevelInHistory",
                                             "OwnerShoppingList",
                                             "ViewList",
                                             "LastTankID",
                                             "PlayerLevel",
                                             "CurrentPlayerExp",
                                             "NextPlayerLevelExp",
                                             "Diamonds",
                                             "OwnBulletList",
                                             "LastBulletUID",
                                             "CurrnetIconID",
                                             "OwnTankList",
                                             "TaskData",
                                             "AvartarList",
                                             "ClickAvartarList",
                                             "ShotCount",
                                             "PlayTimes",
                                             "KillMaxOneRound",
                                             "LoginTimes",
                                             "RelifeTimes",
                                             "PlayTime",
                                             "KillTotal",
                                             "AchiveStepList",
                                             "UnlockAvartarCount",
                                             "UnlockTankCount",
                                             "UnlockBulletCount"};
  // Comparing the whole list catches a missing, additional, renamed or moved member alike.
  EXPECT_EQ(KeysOf(json), expected);
  EXPECT_EQ(KeysOf(json["TaskData"]),
            (std::vector<std::string>{"PlayTimes", "KillMaxOneRound", "LevelUpTimes", "KillTotal",
                                      "PlayTime", "EarnCoin", "RelifeTimes", "ShotCount",
                                      "TryTankList", "BulletUseList", "CurrentTaskUIDList",
                                      "TotalTaskStr", "TryTankCount", "BulletUseCount"}));
  // Unset lists are empty arrays and unset strings empty strings.
  EXPECT_EQ(json["OwnerShoppingList"], Json::array());
  EXPECT_EQ(json["OwnTankList"], Json::array());
  EXPECT_EQ(json["LastUserName"], "");
  EXPECT_EQ(json["TaskData"]["TotalTaskStr"], "");
}

TEST(ProfileRecordJson, NestedRecordsCarryTheirFieldsInOrder) {
  Json json = RecordToJson(SampleRecord());
  // Comparing the dumped text checks the order of the members as well as their values, and that
  // the flag is written as false and not as 0.
  EXPECT_EQ(json["OwnTankList"][0].dump(),
            R"({"UID":1,"Level":3,"TotalSeconds":240,"LeftSeconds":10,"StartTime":100,)"
            R"("EndTime":340,"IsUpgradeComplete":false,"Price":200,"TempPrice":580})");
  EXPECT_EQ(json["OwnBulletList"].dump(), R"([{"UID":1},{"UID":7}])");
  EXPECT_EQ(json["AchiveStepList"].dump(), R"([{"key":201,"value":1},{"key":202,"value":2}])");
  EXPECT_EQ(json["TaskData"]["CurrentTaskUIDList"].dump(), R"(["101_1_0","102_2_1"])");
}

TEST(ProfileRecordJson, ReadsBackWhatItWrites) {
  LocalGameData original = SampleRecord();
  LocalGameData copy;
  // Passing through dump and parse covers the text form too, including escaping, which handing
  // over the Json object directly would skip.
  RecordReadReport report = RecordFromJson(Json::parse(RecordToJson(original).dump()), copy);
  EXPECT_EQ(copy, original);
  EXPECT_TRUE(report.hasOwnBulletList);
  EXPECT_TRUE(report.wrongTypeMembers.empty());
}

TEST(ProfileRecordJson, MissingMembersKeepDefaultsAndUnknownMembersAreIgnored) {
  // A null counts as a missing member: the name keeps its default and isn't reported as a wrong
  // type.
  Json json = {{"Money", 77},
               {"SomethingNew", {1, 2}},
               {"TaskData", {{"EarnCoin", 5}}},
               {"LastUserName", nullptr}};
  LocalGameData record;
  RecordReadReport report = RecordFromJson(json, record);
  // Built from defaults plus the two supplied values, so the comparison shows that nothing else
  // was touched, including the other fields of TaskData.
  LocalGameData expected;
  expected.Money = 77;
  expected.TaskData.EarnCoin = 5;
  EXPECT_EQ(record, expected);
  // This is what tells a record of the earlier layout from one whose list is merely empty.
  EXPECT_FALSE(report.hasOwnBulletList);
  EXPECT_TRUE(report.wrongTypeMembers.empty());
}

TEST(ProfileRecordJson, WrongTypesFallBackToDefaultsAndTheRestStillLoads) {
  // Mixes wrong types at the top level, inside a list element and as a whole element. 99999999999
  // is a whole number but too large for a 32-bit int.
  Json json = Json::parse(R"({
    "LastUserName": 5, "Money": "lots", "Diamonds": 3.5, "PlayerLevel": 4,
    "OwnTankList": [{"UID": 2, "Level": "x", "IsUpgradeComplete": 1, "Price": 90}, 7],
    "AvartarList": [0, "one", 2], "TaskData": [], "OwnBulletList": {"UID": 1},
    "LoginTimes": 99999999999})");
  LocalGameData record;
  RecordReadReport report = RecordFromJson(json, record);

  EXPECT_EQ(record.LastUserName, "");
  EXPECT_EQ(record.Money, 0);
  EXPECT_EQ(record.Diamonds, 0);
  // The oversized number falls back to 0 instead of being cut down to some other value.
  EXPECT_EQ(record.LoginTimes, 0);
  EXPECT_EQ(record.PlayerLevel, 4);
  // The bare 7 isn't a tank and is dropped, while the first element stays and just its unreadable
  // members take defaults.
  ASSERT_EQ(record.OwnTankList.size(), 1u);
  EXPECT_EQ(record.OwnTankList[0].UID, 2);
  EXPECT_EQ(record.OwnTankList[0].Level, 0);
  // The number 1 is not accepted as true.
  EXPECT_FALSE(record.OwnTankList[0].IsUpgradeComplete);
  EXPECT_EQ(record.OwnTankList[0].Price, 90);
  // An unreadable element is left out instead of becoming 0, which would be a valid entry here.
  EXPECT_EQ(record.AvartarList, (std::vector<int>{0, 2}));
  EXPECT_EQ(record.TaskData, TaskData{});
  EXPECT_TRUE(record.OwnBulletList.empty());
  // A present member, even an unreadable one, is not the missing member of the earlier layout.
  EXPECT_TRUE(report.hasOwnBulletList);
  // The names follow the order of the record's fields, not of the input: OwnBulletList is reported
  // before OwnTankList although the text has it later. An index refers to the position in the
  // input list, so "one" is AvartarList[1].
  EXPECT_EQ(
      report.wrongTypeMembers,
      (std::vector<std::string>{"LastUserName", "Money", "Diamonds", "OwnBulletList",
                                "OwnTankList[0].Level", "OwnTankList[0].IsUpgradeComplete",
                                "OwnTankList[1]", "TaskData", "AvartarList[1]", "LoginTimes"}));
}

TEST(ProfileRecordJson, CountersAreFoundByTheirExactIntegerFieldNames) {
  LocalGameData record = SampleRecord();
  struct Case {
    const char* name;
    // An empty result means there is no integer counter of that name, which differs from a counter
    // that is 0.
    std::optional<int> expected;
  };
  // The lookup is case-sensitive, so "killtotal" finds nothing. LastUserName and OwnTankList exist
  // but aren't integers and give no result either.
  const Case recordCases[] = {
      {"KillTotal", 40},
      {"PlayTimes", 11},
      {"Money", 1234},
      {"UnlockTankCount", 2},
      {"killtotal", std::nullopt},
      {"LastUserName", std::nullopt},
      {"OwnTankList", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : recordCases) EXPECT_EQ(IntCounter(record, c.name), c.expected) << c.name;

  // KillTotal gives 4 here and 40 above, so the argument decides which struct is searched. Money
  // belongs to the outer record and isn't found through TaskData, while EarnCoin is found with its
  // value 0.
  const Case taskCases[] = {
      {"KillTotal", 4},        {"BulletUseCount", 2},
      {"EarnCoin", 0},         {"TotalTaskStr", std::nullopt},
      {"Money", std::nullopt},
  };
  for (const auto& c : taskCases) {
    EXPECT_EQ(IntCounter(record.TaskData, c.name), c.expected) << c.name;
  }
}

}  // namespace
