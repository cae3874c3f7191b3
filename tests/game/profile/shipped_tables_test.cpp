// The profile against the data tables shipped with the game: the counter names the task table
// uses must be fields of the records, and a first start must work with the real tables.

#include "engine/core/resources.h"
#include "game/config/data_table_loader.h"
#include "game/profile/record_json.h"
#include "profile_fixture.h"

namespace profile_test {
namespace {

class ProfileShippedTables : public ProfileTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it creates `user` and the small tables that are replaced
    // below.
    ProfileTest::SetUp();
    // Starting from an empty config keeps the fixture's made-up rows from mixing with the shipped
    // ones.
    config = GameConfig{};
    engine::Resources resources(TANKARENA_TEST_ASSETS);
    // The loader fills both pools. Ids left from the fixture would point to rows the shipped
    // tables may not have.
    user->TaskUIDPool.clear();
    user->AchiveUIDPool.clear();
    LoadDataTables(config, resources, user->TaskUIDPool, user->AchiveUIDPool);
  }
};

TEST_F(ProfileShippedTables, EveryCounterKeyNamesAnIntegerField) {
  ASSERT_GE(user->TaskUIDPool.size(), 5u) << "a task set needs five tasks";
  for (const auto& [uid, row] : config.TaskDataDict) {
    std::string key = TableRead::Text(row, "Key");
    // An empty record is enough, since only the presence of an integer field of that name matters.
    // A misspelt key would count as 0 in play and the task could not progress.
    EXPECT_TRUE(IntCounter(TaskData{}, key).has_value()) << "task " << uid << " key " << key;
  }
  for (const auto& [uid, row] : config.AchieveDataDict) {
    std::string key = TableRead::Text(row, "Key");
    // Achievements read lifetime counters from LocalGameData, tasks read those of TaskData, so
    // each key is checked against its own record.
    EXPECT_TRUE(IntCounter(LocalGameData{}, key).has_value())
        << "achievement " << uid << " key " << key;
  }
}

TEST_F(ProfileShippedTables, FirstStartAndARoundWork) {
  user->Load(config, store);
  EXPECT_EQ(user->localData.TaskData.CurrentTaskUIDList.size(), 5u);
  // One shell is owned from the start and is therefore not offered for trial.
  EXPECT_EQ(user->TryList.size(), config.bulletShopDataDict.size() - 1);
  EXPECT_TRUE(user->HasOwnTank(1));
  EXPECT_FALSE(user->CheckTaskOrAchiveNeedGain(config));

  user->NewPlay();
  user->InitGameData(10, 1, 6);
  for (int i = 0; i < 10; ++i) {
    TempTankData* record = user->SpawnAIData();
    // AddSkillProperity silently skips a missing row, so the ids are checked first.
    ASSERT_TRUE(config.tankDataDict.Contains(record->ID)) << record->ID;
    ASSERT_TRUE(config.bulletDataDict.Contains(record->BulletID)) << record->BulletID;
    for (SkillData skill : {SkillData::ATK, SkillData::HP, SkillData::ATKSPD, SkillData::ATKRANGE,
                            SkillData::SPEED, SkillData::CRIT}) {
      user->AddSkillProperity(skill, *record, config);
    }
    EXPECT_GT(record->MaxHp, 0);
    EXPECT_EQ(record->Hp, record->MaxHp);
  }
}

}  // namespace
}  // namespace profile_test
