// Round setup, the opponent record pool, stat formulas, skills and the round's rewards.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/error.h"
#include "engine/core/random.h"
#include "game/config/game_config.h"
#include "game/profile/ai_names.h"
#include "game/profile/user_data.h"

// Resets the round for a fresh start. playerData.ID must be chosen before the call, because the
// starting levels are looked up by it; ID and BulletID are not touched here.
void UserData::NewPlay() {
  isRelife = false;
  hgName.clear();
  roundPlayTime = 180.0f;
  bornTime = 0.0f;
  roundRounceMoeny = 0;
  roundMaxScore = 200;
  roundMinScore = 0;
  roundRank = 10;
  aiBrainInterval = 1.0f;

  playerData.Kill = 0;
  playerData.Score = 0;
  playerData.Level = 1;
  playerData.Hp = 0;
  playerData.CurrentExp = 0;
  playerData.PlayTime = 0.0f;
  playerData.LevelUpTimes = 0;
  playerData.TotalPlayTime = 0.0f;
  playerData.RelifeCount = 0;
  playerData.ShotCount = 0;
  playerData.ContinueKill = 0;
  playerData.LaskKillTime = static_cast<int>(engine::Clock::NowSeconds());

  // A tried tank is not owned and plays at level 1.
  const TankItemData* owned = GetTankItemDataByUID(playerData.ID);
  int tankLevel = owned != nullptr ? owned->Level : 1;
  // The stat levels start at the tank's garage level, and AddSkillProperity counts on from there:
  // a level 4 tank reaches 5 with its first skill of a kind.
  playerData.TankLevel = tankLevel;
  playerData.HpLv = tankLevel;
  playerData.SpeedLv = tankLevel;
  playerData.AtkSpdLv = tankLevel;
  playerData.AtkRangeLv = tankLevel;
  playerData.AtkLv = tankLevel;
  playerData.AtkCritLv = tankLevel;

  // Offers left over from the last round would otherwise be handed out by ShowNextSkillData.
  SkillList.clear();
}

// Revival within the same round. Kills, score, level, stat levels, shots and TotalPlayTime stay,
// so that CheckGameData books the round as a whole; only the values reset below start over.
void UserData::Replay() {
  isRelife = true;
  relifeKill = 0;
  hgName.clear();
  playerData.RelifeCount += 1;
  bornTime = 0.0f;
  playerData.Hp = 0;
  playerData.CurrentExp = 0;
  playerData.PlayTime = 0.0f;
  aiBrainInterval = 1.0f;
}

void UserData::InitAIData() {
  // assign replaces the pool, so repeated calls do not add the nicknames twice.
  names.assign(std::begin(kAINicknames), std::end(kAINicknames));
}

TempTankData* UserData::NewAIRecord() {
  if (!freeAIRecords_.empty()) {
    // Records are reused before new ones are made. aiRecords_ owns them through unique_ptr, so the
    // raw pointers stay valid when that vector grows.
    TempTankData* record = freeAIRecords_.back();
    freeAIRecords_.pop_back();
    *record = TempTankData{};
    return record;
  }
  aiRecords_.push_back(std::make_unique<TempTankData>());
  return aiRecords_.back().get();
}

// Reclaims the waiting opponents and queues `count` new ones. Only records in aiDataList are taken
// back; one handed out by SpawnAIData must first return through DestroyAIData.
void UserData::InitGameData(int count, int minID, int maxID) {
  // The waiting records go back: their nicknames return to the pool, the records to reuse.
  for (TempTankData* record : aiDataList) {
    // The search keeps a nickname from entering the pool twice.
    if (std::find(names.begin(), names.end(), record->UserName) == names.end()) {
      names.push_back(record->UserName);
    }
    freeAIRecords_.push_back(record);
  }
  aiDataList.clear();

  int level = localData.PlayerLevel;
  // The player level sets the upper bound for the shell draw: 5 up to level 5, 10 up to 10, 15 up
  // to 15, 20 up to 20, then 23.
  int shellCap = level < 6 ? 5 : level <= 10 ? 10 : level <= 15 ? 15 : level <= 20 ? 20 : 23;

  auto& random = engine::Random::Shared();
  for (int i = 0; i < count; ++i) {
    TempTankData* record = NewAIRecord();
    record->ID = random.Range(minID, maxID);
    record->BulletID = random.Range(1, shellCap);
    record->Level = 1;
    // With the pool empty the record keeps the default UserName.
    if (!names.empty()) {
      // The last nickname is never drawn while others remain.
      int index = random.Range(0, static_cast<int>(names.size()) - 1);
      record->UserName = names[static_cast<std::size_t>(index)];
      // Taking the nickname out of the pool keeps it from being dealt again in this loop.
      names.erase(names.begin() + index);
    }
    aiDataList.push_back(record);
  }
}

TempTankData* UserData::SpawnAIData() {
  if (aiDataList.empty()) {
    throw engine::Error("SpawnAIData: no opponent record is waiting",
                        "Place no more opponents than InitGameData prepared.");
  }
  // Records leave in the order they were queued. The caller gets a borrowed pointer and must not
  // delete it.
  TempTankData* record = aiDataList.front();
  aiDataList.erase(aiDataList.begin());
  return record;
}

void UserData::DestroyAIData(TempTankData* record) {
  if (record == nullptr) return;
  // A record queued twice would later enter freeAIRecords_ twice, and two opponents would share
  // it. The record keeps its contents until it is reclaimed.
  if (std::find(aiDataList.begin(), aiDataList.end(), record) == aiDataList.end()) {
    aiDataList.push_back(record);
  }
}

int UserData::GetRandomLevel(int low, int high) {
  return engine::Random::Shared().Range(std::max(1, low), high);
}

float UserData::GetValueByMaxAndMin(float min, float max, int level) {
  // A straight line: level 1 gives min and MAX_TANK_LEVEL gives max. The level is not clamped, so
  // higher levels continue past max.
  return (max - min) / static_cast<float>(MAX_TANK_LEVEL - 1) * static_cast<float>(level - 1) + min;
}

int UserData::GetNextBattleLevelExp(int level) {
  if (level <= 1) return level * 100;
  // Level 4 needs 400 * 1 = 400 and level 5 needs 500 * 2 = 1000, since 1.5 rounds to 2.
  return level * 100 * engine::RoundHalfEven(static_cast<float>(level + 10) / 10.0f);
}

std::vector<SkillData> UserData::GetSkillItem(int level) {
  // Up to level 5 these three are the whole offer. Later levels add choices, and random removals
  // bring the list back to three.
  std::vector<SkillData> offer = {SkillData::HP, SkillData::ATK, SkillData::ATKSPD};
  if (level <= 5) return offer;
  if (level <= 10) {
    offer.insert(offer.end(), {SkillData::ATKRANGE, SkillData::CRIT});
  } else {
    offer.insert(offer.end(), {SkillData::ATKRANGE, SkillData::SPEED, SkillData::CRIT});
  }
  auto& random = engine::Random::Shared();
  // Never the last one: CRIT stays in every offer from level 6 on.
  while (offer.size() > 3) {
    int index = random.Range(0, static_cast<int>(offer.size()) - 1);
    offer.erase(offer.begin() + index);
  }
  return offer;
}

std::vector<SkillData> UserData::ShowNextSkillData() {
  if (SkillList.empty()) {
    throw engine::Error("ShowNextSkillData: no skill offer is queued",
                        "Check that SkillList is not empty first.");
  }
  std::vector<SkillData> offer = std::move(SkillList.front());
  // The front entry has been moved from and is only an empty shell now; erasing it brings the next
  // offer forward.
  SkillList.erase(SkillList.begin());
  return offer;
}

void UserData::AddSkillProperity(SkillData skill, TempTankData& tank, const GameConfig& config) {
  // Depending on the skill, the tank row or the shell row is used. A missing row returns before
  // the level is raised, so level and stat stay in step.
  const TableRow* tankRow = config.tankDataDict.TryGet(tank.ID);
  const TableRow* shellRow = config.bulletDataDict.TryGet(tank.BulletID);
  auto interp = [](const TableRow& row, const char* minKey, const char* maxKey, int level) {
    return GetValueByMaxAndMin(TableRead::Number(row, minKey), TableRead::Number(row, maxKey),
                               level);
  };
  auto floorInt = [](float value) { return static_cast<int>(std::floor(value)); };

  switch (skill) {
    case SkillData::ATK:
      if (shellRow == nullptr) return;
      tank.AtkLv += 1;
      // The stat is worked out afresh from the new level, not added to the old value, so any other
      // change made to Atk is overwritten.
      tank.Atk = floorInt(interp(*shellRow, "Min_Atk", "Max_Atk", tank.AtkLv));
      break;
    case SkillData::HP:
      if (tankRow == nullptr) return;
      tank.HpLv += 1;
      tank.MaxHp = floorInt(interp(*tankRow, "Min_Hp", "Max_Hp", tank.HpLv));
      // Taking HP also refills the tank to its new maximum.
      tank.Hp = tank.MaxHp;
      break;
    case SkillData::ATKSPD:
      if (shellRow == nullptr) return;
      tank.AtkSpdLv += 1;
      tank.AtkSpd = interp(*shellRow, "Min_Atk.Spd", "MaxAtk.Spd", tank.AtkSpdLv);
      break;
    case SkillData::ATKRANGE:
      if (shellRow == nullptr) return;
      tank.AtkRangeLv += 1;
      tank.AtkRange = interp(*shellRow, "Min_Atk.Range", "Max_Atk.Range", tank.AtkRangeLv);
      break;
    case SkillData::SPEED:
      if (tankRow == nullptr) return;
      tank.SpeedLv += 1;
      tank.MoveSpeed = interp(*tankRow, "Min_Spd", "Max_Spd", tank.SpeedLv);
      break;
    case SkillData::CRIT:
      if (tankRow == nullptr) return;
      tank.AtkCritLv += 1;
      tank.AtkCrit = interp(*tankRow, "Min_Crit_Per", "Max_Crit_Per", tank.AtkCritLv);
      break;
  }
}

int UserData::CacuMoney() const {
  // A rank below 1 cannot happen in play; it is paid as first place rather than dividing by 0.
  int rank = std::max(roundRank, 1);
  float rankTerm = 100.0f * (1.0f / static_cast<float>(rank)) + 1.0f;
  // Rank 2 with 3 kills and a score of 250 pays 51 + 30 + 25 = 106. The score part is at least 1,
  // even for a score of 0.
  return static_cast<int>(rankTerm) + 10 * playerData.Kill + std::max(playerData.Score / 10, 1);
}

// Books the finished round into the lifetime record and the current task set. Call it once per
// round, after roundRounceMoeny is set, because the totals are added up again on a second call.
void UserData::CheckGameData() {
  LocalGameData& record = localData;
  TaskData& task = record.TaskData;
  const TempTankData& round = playerData;

  playTimesToday += 1;
  record.PlayTimes += 1;
  task.PlayTimes += 1;

  // Best values take the maximum while the totals below add up.
  record.KillMaxOneRound = std::max(record.KillMaxOneRound, round.Kill);
  record.MaxKillCountInHistory = std::max(record.MaxKillCountInHistory, round.Kill);
  task.KillMaxOneRound = std::max(task.KillMaxOneRound, round.Kill);

  record.KillTotal += round.Kill;
  task.KillTotal += round.Kill;

  // Fractions of a second are dropped per round: 95.8 counts as 95.
  int seconds = static_cast<int>(round.TotalPlayTime);
  record.PlayTime += seconds;
  task.PlayTime += seconds;

  // Coins and level-ups are counted for the task set only, as the lifetime record has no such
  // counters. The coins are not added to Money here.
  task.EarnCoin += roundRounceMoeny;

  task.ShotCount += round.ShotCount;
  record.ShotCount += round.ShotCount;

  record.RelifeTimes += round.RelifeCount;
  task.RelifeTimes += round.RelifeCount;

  task.LevelUpTimes += round.LevelUpTimes;

  auto& shells = task.BulletUseList;
  if (std::find(shells.begin(), shells.end(), round.BulletID) == shells.end()) {
    shells.push_back(round.BulletID);
    // The size is mirrored in an integer field because IntCounter finds integer members only, not
    // lists.
    task.BulletUseCount = static_cast<int>(shells.size());
  }
  auto& tanks = task.TryTankList;
  // A tank counts as tried only in a try round, and once per task set.
  if (IsTryTankPlay && std::find(tanks.begin(), tanks.end(), round.ID) == tanks.end()) {
    tanks.push_back(round.ID);
    task.TryTankCount = static_cast<int>(tanks.size());
  }
}

bool UserData::CheckPlayerLevelUp(int addExp, int& currentExp, int& nextExp, int& level,
                                  bool force) {
  LocalGameData& record = localData;
  // A forced call sets the experience to exactly what is needed, which gives one level with 0 left
  // over; addExp and the experience gathered so far are dropped.
  int gathered = force ? record.NextPlayerLevelExp : record.CurrentPlayerExp + addExp;
  int needed = record.NextPlayerLevelExp;
  int newLevel = record.PlayerLevel;
  // A needed amount of 0 or less would never stop; the curve never gives one from level 1 on.
  while (gathered >= needed && needed > 0) {
    // One gain can cross several levels: at level 1 with 120 gathered, 30 go to level 2 and 72 to
    // level 3, leaving 18 of the 144 needed next.
    newLevel += 1;
    gathered -= needed;
    needed = GetAppNextPlayerLevelExp(newLevel);
  }
  bool gained = newLevel > record.PlayerLevel;
  record.CurrentPlayerExp = gathered;
  record.NextPlayerLevelExp = needed;
  record.PlayerLevel = newLevel;
  currentExp = gathered;
  nextExp = needed;
  level = newLevel;
  // One call with the final level is enough, since UnlockAvartars also covers the levels skipped
  // over.
  if (gained) UnlockAvartars(newLevel);
  return gained;
}

int UserData::GetAppNextPlayerLevelExp(int level) {
  // The formula below would give 0 for level 1, which stops the loop in CheckPlayerLevelUp, so
  // level 1 has a fixed amount. Level 2 gives 60 * 1.2 = 72.
  if (level == 1) return 30;
  return static_cast<int>(std::floor(static_cast<float>(60 * level - 60) * 1.2f));
}

std::optional<std::string> UserData::GetTryObject() {
  if (TryList.empty()) return std::nullopt;
  int index = engine::Random::Shared().Range(0, static_cast<int>(TryList.size()) - 1);
  // The entry, of the form "b_<uid>", stays in TryList and can be drawn again until BuyBullet
  // removes it.
  return TryList[static_cast<std::size_t>(index)];
}
