/*
 * Runs the loading and saving of a player's profile against a preferences store and compares the
 * resulting record, log lines and backups with expected values. The fixture supplies user, config,
 * store and logLines; a test typically puts a record into the store as JSON text, calls Load, then
 * inspects localData. Load fills the profile in memory and Save writes it back, so restart tests
 * save first and then load a second profile from the same store. Tests about the file itself use a
 * temporary directory and read the file again, so the result doesn't depend on what the first
 * Preferences object holds in memory.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "common/temp_dir.h"
#include "game/profile/profile_commands.h"
#include "game/profile/record_json.h"
#include "profile_fixture.h"

namespace profile_test {
namespace {

using Json = nlohmann::ordered_json;

TEST_F(ProfileTest, FirstStartCreatesTheFirstRunRecord) {
  // With a record already present, Load would read that one instead of creating the first-run
  // values checked below.
  ASSERT_FALSE(store.HasKey("test.profile"));
  user->Load(config, store);
  const LocalGameData& d = user->localData;

  EXPECT_EQ(d.LastUserName, "Brivo.io");
  EXPECT_EQ(d.LastLoginTime, kNoon);
  EXPECT_EQ(d.Money, 1000);
  EXPECT_EQ(d.Diamonds, 0);
  EXPECT_EQ(d.LastLevel, 1);
  EXPECT_EQ(d.MaxLevelInHistory, 1);
  EXPECT_EQ(d.PlayerLevel, 1);
  EXPECT_EQ(d.CurrentPlayerExp, 0);
  EXPECT_EQ(d.NextPlayerLevelExp, 30);
  EXPECT_EQ(d.LoginTimes, 1);
  EXPECT_EQ(d.LastTankID, 1);
  EXPECT_EQ(d.LastBulletUID, 1);
  EXPECT_EQ(d.OwnBulletList, (std::vector<BulletItemData>{{1}}));
  // Tank 1 by the first run; the shop's tank 1 ("Price" 0) is already owned, tank 3 needs level 3.
  ASSERT_EQ(d.OwnTankList.size(), 1u);
  const TankItemData& tank = d.OwnTankList[0];
  EXPECT_EQ(tank.UID, 1);
  EXPECT_EQ(tank.Level, 1);
  EXPECT_TRUE(tank.IsUpgradeComplete);
  // Price, TempPrice and TotalSeconds are checked against ranges or alternatives because a first
  // run doesn't fix them to one value; the other fields are exact.
  EXPECT_GE(tank.Price, 80);
  EXPECT_LE(tank.Price, 100);
  EXPECT_GE(tank.TempPrice, 160);
  EXPECT_LE(tank.TempPrice, 200);
  EXPECT_TRUE(tank.TotalSeconds == 5 || tank.TotalSeconds == 6) << tank.TotalSeconds;
  EXPECT_EQ(d.CurrnetIconID, 0);
  EXPECT_EQ(d.AvartarList, std::vector<int>{0});
  EXPECT_EQ(d.ClickAvartarList, std::vector<int>{0});
  EXPECT_TRUE(d.AchiveStepList.empty());

  ASSERT_EQ(d.TaskData.CurrentTaskUIDList.size(), 5u);
  // Entries go into a set so that a task dealt twice would leave fewer than five members.
  std::set<std::string> distinct;
  for (const auto& entry : d.TaskData.CurrentTaskUIDList) {
    auto parsed = UserData::ParseTaskEntry(entry);
    // An entry that can't be parsed ends the test here, before parsed is dereferenced.
    ASSERT_TRUE(parsed) << entry;
    EXPECT_TRUE(config.TaskDataDict.Contains(parsed->uid)) << entry;
    // A newly dealt entry is the task's uid followed by two zero parts, so uid 101 would give
    // "101_0_0".
    EXPECT_EQ(entry, std::to_string(parsed->uid) + "_0_0");
    distinct.insert(entry);
  }
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(d.TaskData.TotalTaskStr, "0_0_0_0");

  // Shop shells not owned can be tried; the owned shell 1 cannot.
  EXPECT_EQ(user->TryList, (std::vector<std::string>{"b_2", "b_7", "b_22"}));
  EXPECT_EQ(user->playerData.UserName, "Brivo.io");
  EXPECT_EQ(user->playerData.ID, 1);
  EXPECT_EQ(user->playerData.BulletID, 1);
  EXPECT_EQ(user->mode, GameMode::CLASSIC_MODE);
  EXPECT_EQ(UserData::names.size(), 39u);
  // The default of -5 differs from the expected 0, so an absent key can't pass for a stored zero.
  EXPECT_EQ(store.GetInt(UserData::CONSECUTIVE_LOGIN_KEY, -5), 0);
}

TEST_F(ProfileTest, LoadWritesNothingUntilSaveIsCalled) {
  testing_support::TempDir dir;
  engine::Preferences fileStore(dir.path() / "prefs.json");
  // The file doesn't exist yet, and loading the preferences must still succeed for a first start
  // to be possible.
  ASSERT_TRUE(fileStore.Load());
  user->Load(config, fileStore);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json"));
  // Load must leave the record out of the store's memory as well, or a later save of unrelated
  // preferences would carry it to disk.
  EXPECT_FALSE(fileStore.HasKey("test.profile"));

  ASSERT_TRUE(user->Save());
  // A second Preferences object reads the file from disk, which proves that Save reached the file
  // and not just the first object's memory.
  engine::Preferences reread(dir.path() / "prefs.json");
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetString("test.profile"), user->SaveText());
}

TEST_F(ProfileTest, SaveTextIsCompactJsonInFieldOrder) {
  user->Load(config, store);
  std::string text = user->SaveText();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // A pretty-printed record would have a space after each colon. The check works as long as no
  // stored string contains a colon followed by a space.
  EXPECT_EQ(text.find(": "), std::string::npos);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(text.rfind("{\"LastUserName\":\"Brivo.io\",\"LastLoginTime\":", 0), 0u) << text;
  // Json is the ordered variant, which keeps members in the order of the text. The plain
  // nlohmann::json type would sort them by name and break the index checks below.
  Json json = Json::parse(text);
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  ASSERT_EQ(keys.size(), 34u);
  // Indexes count from 0, so this is the nineteenth member. The spelling is part of the stored
  // format: under a corrected name, existing records would no longer supply this value.
  EXPECT_EQ(keys[18], "CurrnetIconID");
  EXPECT_EQ(keys[21], "AvartarList");
  EXPECT_EQ(keys[22], "ClickAvartarList");
  EXPECT_EQ(keys[30], "AchiveStepList");
}

TEST_F(ProfileTest, LoadSaveLoadKeepsEverythingButTheLoginFields) {
  user->Load(config, store);
  // Money, diamonds, shells and achievements are moved away from their first-run values, so a
  // field lost on the way would show up as a difference.
  user->localData.Money = 4321;
  user->localData.Diamonds = 17;
  user->BuyBullet(7);
  user->localData.AchiveStepList.push_back({201, 2});
  ASSERT_TRUE(user->Save());
  // A copy by value taken after the save, so nothing the second load does can alter what it is
  // compared with.
  LocalGameData before = user->localData;

  // An hour is added so that the new login time can be told from the saved one.
  engine::Clock::SetFixedTime(static_cast<double>(kNoon + 3600));
  auto second = Restart();
  LocalGameData after = second->localData;
  EXPECT_EQ(after.LastLoginTime, kNoon + 3600);
  EXPECT_EQ(after.LoginTimes, before.LoginTimes + 1);
  // Setting the two login fields back lets a single comparison cover the rest of the record.
  after.LastLoginTime = before.LastLoginTime;
  after.LoginTimes = before.LoginTimes;
  EXPECT_EQ(after, before);
}

TEST_F(ProfileTest, EarlierLayoutIsMigratedFromOwnerShoppingList) {
  // The missing OwnBulletList marks this record as the earlier layout. Name, money and login count
  // survive the migration, while level 9 and the 40 diamonds are replaced by 1 and 0.
  StoreRecord(Json{{"LastUserName", "Veteran"},
                   {"Money", 5555},
                   {"LoginTimes", 8},
                   {"LastTankID", 3},
                   {"PlayerLevel", 9},
                   {"Diamonds", 40},
                   {"OwnerShoppingList", {1, 3}}});
  user->Load(config, store);
  const LocalGameData& d = user->localData;
  // Both elements read below must exist; the exact size is checked afterwards.
  ASSERT_GE(d.OwnTankList.size(), 2u);
  EXPECT_EQ(d.OwnTankList[0].UID, 1);
  EXPECT_EQ(d.OwnTankList[1].UID, 3);
  // Only the level unlock may add more, and at level 1 nothing beyond tank 1 and 3 qualifies.
  EXPECT_EQ(d.OwnTankList.size(), 2u);
  for (const auto& tank : d.OwnTankList) EXPECT_EQ(tank.Level, 1);
  EXPECT_EQ(d.OwnBulletList, (std::vector<BulletItemData>{{1}}));
  EXPECT_EQ(d.LastBulletUID, 1);
  EXPECT_EQ(d.PlayerLevel, 1);
  EXPECT_EQ(d.NextPlayerLevelExp, 30);
  EXPECT_EQ(d.Diamonds, 0);
  EXPECT_EQ(d.Money, 5555);
  EXPECT_EQ(d.LastUserName, "Veteran");
  // The stored count of 8 is kept and this load adds one to it.
  EXPECT_EQ(d.LoginTimes, 9);
  EXPECT_EQ(d.AvartarList, std::vector<int>{0});
  EXPECT_EQ(d.TaskData.CurrentTaskUIDList.size(), 5u);

  // Migrated once: the next start keeps what the player has gained since.
  user->localData.PlayerLevel = 4;
  // Level and diamonds are the values a migration resets, so a second migration after the restart
  // would turn 4 and 12 back into 1 and 0.
  user->localData.Diamonds = 12;
  // The saved record now contains a shell list, and that is what stops the next load from
  // migrating again.
  user->Save();
  auto second = Restart();
  EXPECT_EQ(second->localData.PlayerLevel, 4);
  EXPECT_EQ(second->localData.Diamonds, 12);
  EXPECT_EQ(second->localData.OwnTankList.size(), 2u);
}

TEST_F(ProfileTest, EarlierLayoutWithoutShoppingListGetsItsSelectedTank) {
  // With an empty shopping list there is no tank to carry over, so ownership has to come from
  // LastTankID.
  StoreRecord(
      Json{{"LastUserName", "Old"}, {"LastTankID", 2}, {"OwnerShoppingList", Json::array()}});
  user->Load(config, store);
  // The selected tank first; then the shop's level-0 tank 1 by the unlock step.
  ASSERT_EQ(user->localData.OwnTankList.size(), 2u);
  EXPECT_EQ(user->localData.OwnTankList[0].UID, 2);
  EXPECT_EQ(user->localData.OwnTankList[1].UID, 1);
  // The record has no LoginTimes, so counting starts from 0 and this load makes it 1.
  EXPECT_EQ(user->localData.LoginTimes, 1);
}

// Only a record that lacks the shell list is from the earlier layout and migrated; the
// migration starts levels, diamonds, avatars, achievements and the task set afresh. A null list
// is a record of today's layout that lost its list: the list alone takes its first-run value.
TEST_F(ProfileTest, MigrationRunsOnlyWithoutAShellList) {
  struct Case {
    const char* name;
    std::optional<Json> shells;  // the OwnBulletList member; none: missing
    bool migrated;
    std::vector<BulletItemData> shellsAfter;
  };
  // Each row differs in the shell list alone. Leaving the member out gives a migration, while an
  // explicit null gives the same list {1} without one.
  const Case cases[] = {
      {"missing", std::nullopt, true, {{1}}},
      {"null", Json(nullptr), false, {{1}}},
      {"empty", Json::array(), false, {}},
      {"one shell", Json::array({{{"UID", 7}}}), false, {{7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case so that the count of migration lines at the end belongs to
    // this case.
    logLines.clear();
    // The values that a migration resets are stored different from their first-run ones, such as
    // level 6 against 1, so both a reset and a kept value can be recognised.
    Json record{{"LastUserName", "Old"},
                {"Money", 777},
                {"PlayerLevel", 6},
                {"CurrentPlayerExp", 5},
                {"NextPlayerLevelExp", 360},
                {"Diamonds", 25},
                {"LastTankID", 1},
                {"LastBulletUID", 7},
                {"CurrnetIconID", 2},
                {"AvartarList", {0, 1, 2}},
                {"ClickAvartarList", {0, 1, 2}},
                {"AchiveStepList", {{{"key", 201}, {"value", 2}}}},
                {"TaskData",
                 {{"CurrentTaskUIDList", {"101_1_0", "102_0_0", "103_0_0", "104_0_0", "105_0_0"}},
                  {"TotalTaskStr", "0.2_0.2_1_0"}}}};
    // An empty optional leaves the member out altogether, which is not the same as storing the
    // null of the second case.
    if (c.shells) record["OwnBulletList"] = *c.shells;
    StoreRecord(record);
    // A new profile for each case keeps the previous case's record from showing through.
    UserData profile;
    profile.nameid = "test.profile";
    // Starts from another mode so that the check for CLASSIC_MODE proves that Load sets it,
    // whatever the profile held before.
    profile.mode = GameMode::CHAO_MODE;
    FillPools(profile);
    profile.Load(config, store);
    const LocalGameData& d = profile.localData;

    // Money, name and mode come out the same whether or not the record is migrated.
    EXPECT_EQ(d.Money, 777);
    EXPECT_EQ(d.LastUserName, "Old");
    EXPECT_EQ(profile.mode, GameMode::CLASSIC_MODE);
    if (c.migrated) {
      EXPECT_EQ(d.PlayerLevel, 1);
      EXPECT_EQ(d.CurrentPlayerExp, 0);
      EXPECT_EQ(d.NextPlayerLevelExp, 30);
      EXPECT_EQ(d.Diamonds, 0);
      EXPECT_EQ(d.OwnBulletList, (std::vector<BulletItemData>{{1}}));
      EXPECT_EQ(d.LastBulletUID, 1);
      EXPECT_EQ(d.CurrnetIconID, 0);
      EXPECT_EQ(d.AvartarList, std::vector<int>{0});
      EXPECT_TRUE(d.AchiveStepList.empty());
      EXPECT_EQ(d.TaskData.TotalTaskStr, "0_0_0_0");
    } else {
      EXPECT_EQ(d.PlayerLevel, 6);
      EXPECT_EQ(d.CurrentPlayerExp, 5);
      EXPECT_EQ(d.NextPlayerLevelExp, 360);
      EXPECT_EQ(d.Diamonds, 25);
      // The selected shell stays 7 even where the list becomes {1} or stays empty, so a load
      // doesn't tie the selection to ownership.
      EXPECT_EQ(d.LastBulletUID, 7);
      EXPECT_EQ(d.CurrnetIconID, 2);
      EXPECT_EQ(d.AvartarList, (std::vector<int>{0, 1, 2}));
      EXPECT_EQ(d.AchiveStepList, (std::vector<ValueObject>{{201, 2}}));
      EXPECT_EQ(d.TaskData.CurrentTaskUIDList[0], "101_1_0");
      EXPECT_EQ(d.TaskData.TotalTaskStr, "0.2_0.2_1_0");
    }
    EXPECT_EQ(d.OwnBulletList, c.shellsAfter);
    // The migration logs one line when it runs and none otherwise, which also catches a migration
    // whose resets happen to match the record.
    EXPECT_EQ(CountLogLines("migrating"), c.migrated ? 1 : 0);
  }
}

TEST_F(ProfileTest, PresentButEmptyShellListIsNotMigrated) {
  // There is no ClickAvartarList here, so the load has to fill it from the two avatars already
  // unlocked.
  StoreRecord(Json{{"LastUserName", "Keeper"},
                   {"PlayerLevel", 2},
                   {"NextPlayerLevelExp", 72},
                   {"Diamonds", 9},
                   {"OwnBulletList", Json::array()},
                   {"AvartarList", {0, 1}}});
  user->Load(config, store);
  EXPECT_EQ(user->localData.PlayerLevel, 2);
  EXPECT_EQ(user->localData.Diamonds, 9);
  EXPECT_TRUE(user->localData.OwnBulletList.empty());
  // Avatars unlocked before the seen-list existed are not new.
  EXPECT_EQ(user->localData.ClickAvartarList, (std::vector<int>{0, 1}));
  // The seen list now equals the unlocked one, so nothing is left to mark as new.
  EXPECT_FALSE(user->CheckExistNewIcon());
}

// The seen-avatar list is filled from the unlocked ones only when it is missing or empty; a
// stored list keeps an avatar unlocked since then marked as new.
TEST_F(ProfileTest, SeenAvatarsAreCopiedOnlyIntoAnEmptyList) {
  struct Case {
    Json stored;  // the ClickAvartarList member, or null for none
    std::vector<int> expected;
    bool newIcon;
  };
  // In the third row avatars 1 and 2 are unlocked but not seen, which gives a new icon. The last
  // row has the same avatars in another order: the order is kept and nothing counts as new, so the
  // comparison goes by membership.
  const Case cases[] = {
      {nullptr, {0, 1, 2}, false},
      {Json::array(), {0, 1, 2}, false},
      {Json::array({0}), {0}, true},
      {Json::array({2, 0, 1}), {2, 0, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    // The shell list must be present, since a migration would cut AvartarList down to {0} and hide
    // what is tested.
    Json record{{"PlayerLevel", 7},
                {"NextPlayerLevelExp", 432},
                {"OwnBulletList", {{{"UID", 1}}}},
                {"AvartarList", {0, 1, 2}}};
    if (!c.stored.is_null()) record["ClickAvartarList"] = c.stored;
    StoreRecord(record);
    UserData profile;
    profile.nameid = "test.profile";
    FillPools(profile);
    profile.Load(config, store);
    EXPECT_EQ(profile.localData.ClickAvartarList, c.expected);
    EXPECT_EQ(profile.CheckExistNewIcon(), c.newIcon);
  }
}

TEST_F(ProfileTest, UnlockByLevelRunsAtLoad) {
  // Shell 7 is owned here, so it must be missing from the shells that can be tried, unlike on a
  // first run where "b_7" is offered.
  StoreRecord(Json{{"PlayerLevel", 3},
                   {"OwnBulletList", {{{"UID", 1}}, {{"UID", 7}}}},
                   {"OwnTankList", {{{"UID", 1}, {"Level", 2}, {"IsUpgradeComplete", true}}}}});
  user->Load(config, store);
  std::vector<int> owned;
  for (const auto& tank : user->localData.OwnTankList) owned.push_back(tank.UID);
  // Tank 3 ("Price" 3) at level 3; tanks 2 and 4 (-1) never by level; tank 5 needs 8.
  EXPECT_EQ(owned, (std::vector<int>{1, 3}));
  EXPECT_EQ(user->TryList, (std::vector<std::string>{"b_2", "b_22"}));
}

TEST_F(ProfileTest, DebugModeOwnsEveryShopTank) {
  // Has to be set before Load, because the tanks are handed out during the load.
  config.IsDebugMode = true;
  user->Load(config, store);
  std::vector<int> owned;
  for (const auto& tank : user->localData.OwnTankList) owned.push_back(tank.UID);
  // Even tanks 2 and 4, which no level unlocks, and tank 5, which needs level 8, are owned by a
  // new level 1 player.
  EXPECT_EQ(owned, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ProfileTest, DamagedRecordIsKeptAsBackupAndANewProfileStarts) {
  struct Case {
    std::string text;  // what the store holds under the record's key
    bool asInt;        // held as an integer rather than a string
  };
  // The string cases are a JSON text cut off in the middle, valid JSON that isn't an object, and
  // an empty text. The integer cases hold a value of the wrong kind under the record's key.
  const Case cases[] = {
      {R"({"Money": 999999, "LastUserName": "Lost)", false},
      {"[1,2,3]", false},
      {"", false},
      {"42", true},
      // An integer 0 reads like an empty string; its backup must still say "0".
      {"0", true},
      {"-7", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Also removes the backup of the previous case; otherwise this one would be stored under a
    // numbered key and the check of the first key would see old text.
    store.DeleteAll();
    logLines.clear();
    if (c.asInt) {
      store.SetInt("test.profile", std::stoll(c.text));
    } else {
      store.SetString("test.profile", c.text);
    }
    UserData profile;
    profile.nameid = "test.profile";
    FillPools(profile);
    profile.Load(config, store);

    EXPECT_EQ(profile.localData.Money, 1000);
    EXPECT_EQ(profile.localData.LastUserName, "Brivo.io");
    EXPECT_EQ(profile.localData.LoginTimes, 1);
    // The backup is text even when the store held an integer, so 42 is kept as "42". The default
    // is a text no case uses, which tells a missing backup from a stored one.
    EXPECT_EQ(store.GetString("test.profile.corrupt", "<absent>"), c.text);
    // The damaged value stays under its own key until the player's next save.
    if (c.asInt) {
      // Read back as an integer to show that the load changed neither the value nor its type.
      EXPECT_EQ(store.GetInt("test.profile", 12345), std::stoll(c.text));
    } else {
      EXPECT_EQ(store.GetString("test.profile"), c.text);
    }
    // One line reports the damage and names the key where the old value can be found.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("test.profile.corrupt"), std::string::npos) << logLines[0];

    profile.Save();
    // The save replaces the damaged value under the main key and must leave the backup as it was.
    EXPECT_EQ(store.GetString("test.profile.corrupt", "<absent>"), c.text);
    EXPECT_EQ(store.GetString("test.profile"), profile.SaveText());
  }
}

TEST_F(ProfileTest, MemberOfTheWrongTypeTakesItsDefaultAndTheRestLoads) {
  // Money, TaskData and the tank's Level have the wrong type. The shell list is valid, so no
  // migration resets level 5 or the 33 diamonds.
  StoreRecord(Json{{"LastUserName", "Mixed"},
                   {"Money", "a lot"},
                   {"Diamonds", 33},
                   {"PlayerLevel", 5},
                   {"NextPlayerLevelExp", 288},
                   {"TaskData", "broken"},
                   {"OwnBulletList", {{{"UID", 1}}}},
                   {"OwnTankList", {{{"UID", 1}, {"Level", "2"}, {"IsUpgradeComplete", true}}}}});
  user->Load(config, store);
  // The fallback is the empty record's 0, not the 1000 a first run would give, because the rest of
  // the record is still in use.
  EXPECT_EQ(user->localData.Money, 0);
  EXPECT_EQ(user->localData.Diamonds, 33);
  EXPECT_EQ(user->localData.PlayerLevel, 5);
  EXPECT_EQ(user->localData.LastUserName, "Mixed");
  ASSERT_FALSE(user->localData.OwnTankList.empty());
  // The text "2" is not converted to a number; the tank itself stays owned.
  EXPECT_EQ(user->localData.OwnTankList[0].Level, 0);
  EXPECT_EQ(user->localData.NextPlayerLevelExp, 288);
  // The unreadable task set is dealt afresh rather than left empty for good.
  EXPECT_EQ(user->localData.TaskData.CurrentTaskUIDList.size(), 5u);
  EXPECT_EQ(user->localData.TaskData.TotalTaskStr, "0_0_0_0");
  // The members that couldn't be read are collected into one line, with list elements named by
  // their index.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Money"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("OwnTankList[0].Level"), std::string::npos) << logLines[0];
  // The repair is lossy, so the record as it was stored is kept first, and a save keeps it.
  const std::string original = store.GetString("test.profile");
  EXPECT_EQ(store.GetString("test.profile.corrupt", "<absent>"), original);
  EXPECT_NE(logLines[0].find("test.profile.corrupt"), std::string::npos) << logLines[0];
  user->Save();
  EXPECT_EQ(store.GetString("test.profile.corrupt", "<absent>"), original);
}

// Values that are plainly meant are read as meant; ids the tables do not know fall back or are
// dropped, with the original kept before anything is lost.
TEST_F(ProfileTest, PlainlyMeantValuesAndUnknownIds) {
  StoreRecord(Json{{"LastUserName", "Ids"},
                   {"Money", 123456.0},
                   {"Diamonds", 2.5},
                   {"PlayerLevel", 4},
                   {"NextPlayerLevelExp", 200},
                   {"LastTankID", 99},
                   {"LastBulletUID", 404},
                   {"OwnBulletList", {{{"UID", 1}}, {{"UID", 404}}, {{"UID", 3}}}},
                   {"OwnTankList",
                    {{{"UID", 1}, {"Level", 3}, {"IsUpgradeComplete", true}},
                     {{"UID", 77}, {"Level", 9}}}}});
  user->Load(config, store);
  const LocalGameData& d = user->localData;
  // 123456.0 is written as a floating-point number but has no fraction, so it is accepted as an
  // integer.
  EXPECT_EQ(d.Money, 123456);
  EXPECT_EQ(d.Diamonds, 0);  // 2.5 is no whole number: wrong type
  // Tank 99 and shell 404 are unknown, so both selections fall back to 1, whereas unknown members
  // of the owned lists are removed.
  EXPECT_EQ(d.LastTankID, 1);
  EXPECT_EQ(d.LastBulletUID, 1);
  // Removing 404 from the middle keeps the order of the remaining shells.
  EXPECT_EQ(d.OwnBulletList, (std::vector<BulletItemData>{{1}, {3}}));
  ASSERT_GE(d.OwnTankList.size(), 1u);
  EXPECT_EQ(d.OwnTankList[0].UID, 1);
  // The known tank keeps its stored level, so dropping its neighbour doesn't reset the list.
  EXPECT_EQ(d.OwnTankList[0].Level, 3);
  for (const auto& tank : d.OwnTankList) EXPECT_NE(tank.UID, 77);
  ASSERT_EQ(logLines.size(), 1u);
  // Wrong types and unknown ids share a single log line, which has to name the members and the ids
  // concerned.
  for (const char* part : {"Diamonds", "LastTankID 99", "LastBulletUID 404", "OwnBulletList",
                           "404", "OwnTankList", "77"}) {
    EXPECT_NE(logLines[0].find(part), std::string::npos) << part << ": " << logLines[0];
  }
  EXPECT_TRUE(store.HasKey("test.profile.corrupt"));
}

TEST_F(ProfileTest, BackupsOfRepeatedDamageAreKeptUpToALimit) {
  const int limit = UserData::MAX_RECORD_BACKUPS;
  // Two rounds more than the limit force two backups out.
  for (int n = 1; n <= limit + 2; ++n) {
    // The number in the text identifies which round a backup came from.
    store.SetString("test.profile", "{broken " + std::to_string(n));
    UserData profile;
    profile.nameid = "test.profile";
    FillPools(profile);
    profile.Load(config, store);
  }
  // The oldest two were dropped; the rest are kept oldest first.
  EXPECT_EQ(store.GetString("test.profile.corrupt"), "{broken 3");
  // The first backup key has no number and the following ones start at 2. With rounds 1 and 2
  // dropped, key n holds round n + 2, so "test.profile.corrupt.2" holds "{broken 4".
  for (int n = 2; n <= limit; ++n) {
    EXPECT_EQ(store.GetString("test.profile.corrupt." + std::to_string(n)),
              "{broken " + std::to_string(n + 2));
  }
  EXPECT_FALSE(store.HasKey("test.profile.corrupt." + std::to_string(limit + 1)));
}

// A record without a level (or a stored level below 1) must still be able to level up.
TEST_F(ProfileTest, LevelBelowOneBecomesOneWithACurveFromIt) {
  // Null stands for a record without the member; it is left out below instead of being stored as
  // null.
  for (const Json& level : {Json(nullptr), Json(0), Json(-3)}) {
    SCOPED_TRACE(level.dump());
    // Including the shell list rules out a migration, which would set level 1 and 30 itself and
    // make the test pass for the wrong reason.
    Json record{{"LastUserName", "Lvl"}, {"Money", 5}, {"OwnBulletList", {{{"UID", 1}}}}};
    if (!level.is_null()) record["PlayerLevel"] = level;
    StoreRecord(record);
    UserData profile;
    profile.nameid = "test.profile";
    FillPools(profile);
    profile.Load(config, store);
    EXPECT_EQ(profile.localData.PlayerLevel, 1);
    EXPECT_EQ(profile.localData.NextPlayerLevelExp, 30);
  }
}

TEST_F(ProfileTest, DumpProfileLoadsLikeStartUpWithoutWritingTheStore) {
  testing_support::TempDir dir;
  // The preferences file maps each key to a string, so the record is JSON inside a JSON string and
  // its quotes are escaped.
  const std::string before = R"({"prof":"{\"LastUserName\":\"Dumpy\",\"Money\":12,)"
                             R"(\"OwnBulletList\":[{\"UID\":1}]}"})";
  auto file = dir.Write("prefs.json", before);
  engine::Preferences fileStore(file);
  ASSERT_TRUE(fileStore.Load());
  // NameID is the key under which the dump looks for the record, so it has to match the one in the
  // file.
  config.NameID = "prof";
  // The dump works on the shared instance, so that one needs its pools filled beforehand.
  FillPools(UserData::GetInstance());

  std::string text = DumpProfile(config, fileStore);
  Json json = Json::parse(text);
  EXPECT_EQ(json["LastUserName"], "Dumpy");
  EXPECT_EQ(json["Money"], 12);
  // The stored record has no login count; the 1 shows that the dump gives the state after a load,
  // not the stored text.
  EXPECT_EQ(json["LoginTimes"], 1);
  EXPECT_EQ(text, UserData::GetInstance().SaveText());
  // Comparing the whole text would also catch a rewrite that changed nothing but the formatting.
  EXPECT_EQ(dir.Read("prefs.json"), before);
}

// Dumping a damaged record shows the new record start-up would make, and still writes nothing:
// neither the new record nor the backup reach the file.
TEST_F(ProfileTest, DumpingADamagedRecordWritesNothing) {
  testing_support::TempDir dir;
  // The second member would reveal a rewrite that dropped or rearranged other preferences.
  const std::string before = R"({"prof3":"{\"Money\": 5, broken","other":7})";
  auto file = dir.Write("prefs.json", before);
  engine::Preferences fileStore(file);
  ASSERT_TRUE(fileStore.Load());
  config.NameID = "prof3";
  UserData::ResetInstance();
  // Comes after the reset, because the pools belong to whichever instance GetInstance returns from
  // then on.
  FillPools(UserData::GetInstance());

  Json json = Json::parse(DumpProfile(config, fileStore));
  EXPECT_EQ(json["LastUserName"], "Brivo.io");
  EXPECT_EQ(json["Money"], 1000);
  EXPECT_EQ(dir.Read("prefs.json"), before);
  UserData::ResetInstance();
}

TEST_F(ProfileTest, SaveProfileLoadsAndSavesOnce) {
  testing_support::TempDir dir;
  engine::Preferences fileStore(dir.path() / "prefs.json");
  ASSERT_TRUE(fileStore.Load());
  config.NameID = "prof2";
  FillPools(UserData::GetInstance());
  ASSERT_TRUE(SaveProfile(config, fileStore));

  // The record must be found in the file under the configured key, so it is read through a
  // separate object.
  engine::Preferences reread(dir.path() / "prefs.json");
  ASSERT_TRUE(reread.Load());
  Json json = Json::parse(reread.GetString("prof2"));
  EXPECT_EQ(json["LastUserName"], "Brivo.io");
  EXPECT_EQ(json["Money"], 1000);
}

TEST_F(ProfileTest, SameSeedGivesTheSameFirstRecord) {
  user->Load(config, store);
  std::string first = user->SaveText();
  // Puts the shared generator back to the state it had before the first load. Without it the
  // second profile would draw the following numbers and differ.
  engine::Random::Shared().Seed(20261222);
  UserData again;
  again.nameid = "test.profile";
  FillPools(again);
  // An empty store of its own makes the second load a first start as well.
  engine::Preferences otherStore;
  again.Load(config, otherStore);
  EXPECT_EQ(again.SaveText(), first);
}

TEST_F(ProfileTest, ANicknameThatIsNotUtf8StillSaves) {
  user->Load(config, store);
  // The bytes ff and fe can't occur in UTF-8, and nlohmann's dump throws on such text unless told
  // to replace or ignore it.
  user->localData.LastUserName = std::string("Ace\xff\xfe");
  ASSERT_TRUE(user->Save());
  auto second = Restart();
  // The check covers the readable beginning of the name and leaves open what becomes of the two
  // bad bytes.
  EXPECT_EQ(second->localData.LastUserName.rfind("Ace", 0), 0u);
  EXPECT_EQ(second->localData.Money, 1000);
}

TEST_F(ProfileTest, AMissingLevelCurveIsRebuiltFromTheLevel) {
  // NextPlayerLevelExp is left out, while the shell list is present so that the stored level 3
  // isn't reset by a migration.
  StoreRecord(
      Json{{"PlayerLevel", 3}, {"CurrentPlayerExp", 10}, {"OwnBulletList", {{{"UID", 1}}}}});
  user->Load(config, store);
  EXPECT_EQ(user->localData.NextPlayerLevelExp, 144);
  int exp = 0;
  int need = 0;
  int level = 0;
  // The stored 10 plus the gained 134 make exactly 144, so reaching the threshold is enough to go
  // from level 3 to 4.
  EXPECT_TRUE(user->CheckPlayerLevelUp(134, exp, need, level));
  EXPECT_EQ(level, 4);
}

}  // namespace
}  // namespace profile_test
